/*
 * Turns a key or pad button into a click on the Button of the same object, and in each late update
 * fits the plate and caption to the last input source.
 */
#include "engine/ui/Shortcut.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void Shortcut::Update() {
    const bool pressed =
        (key != Key::None && Input::GetKeyDown(key)) || (pad && Input::GetPadButtonDown(*pad));
    if (!pressed) return;
    Button* button = GetComponent<Button>();
    if (button && button->IsInteractable() && EventSystem::Reaches(sceneObject())) button->Click();
}

void Shortcut::LateUpdate() {
    const InputSource source = Input::lastSource();
    const bool show = source != InputSource::Pointer;
    // Active state and text are compared first, so nothing is set on frames without a change.
    if (SceneObject* p = plate.get(); p && p->activeSelf() != show) p->SetActive(show);
    if (Text* t = caption.get(); t && show) {
        const std::string& want = source == InputSource::Gamepad ? padText : keyText;
        if (t->text() != want) t->SetText(want);
    }
}

}  // namespace engine::ui
