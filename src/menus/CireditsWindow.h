// The credits panel: opens and closes by the window convention, nothing more.
#pragma once

#include "menus/Window.h"

namespace harfriz {

// Kept on purpose: the credits window keeps the spelling scene data knows it by (docs/NAMES.md).
class CireditsWindow : public Window {
  public:
    engine::Ref<engine::Animator> _animator;

    void Show();
    void CloseButton();

    // A ready-made window under `parent` (a canvas): the game's name, its makers and a
    // close control, wired and hidden.
    static CireditsWindow* Build(engine::Transform* parent);
};

}  // namespace harfriz
