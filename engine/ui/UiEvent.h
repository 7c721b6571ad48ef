// Listener lists for UI widgets (a button's click, a toggle's or slider's new value): the
// engine's listener list under the widgets' name.
#pragma once

#include "engine/core/Event.h"

namespace engine::ui {

template <class... Args>
using Event = engine::Event<Args...>;

}  // namespace engine::ui
