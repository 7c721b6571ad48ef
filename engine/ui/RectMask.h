// Clips the drawing and the pointer hits of everything below to this object's rectangle
// (the viewport of a scroll rect).
#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

class RectMask : public Behaviour {};

}  // namespace engine::ui
