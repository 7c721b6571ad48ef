// A key, and a game-controller button, that click a button whenever the pointer could: the
// button is interactable and nothing covers its middle (EventSystem::Reaches), so a window
// opened over it also stops its keys. The caption (a label on the button) is shown only
// while the keys or a controller are in use, with the text for the one in use.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace engine::ui {

class Text;

class Shortcut : public Behaviour {
  public:
    Key key = Key::None;
    std::optional<PadButton> pad;
    // The caption's plate (shown and hidden) and its text.
    Ref<SceneObject> plate;
    Ref<Text> caption;
    std::string keyText, padText;

    void Update() override;
    void LateUpdate() override;
};

}  // namespace engine::ui
