// A single-line text entry. A click focuses it; while focused it takes the typed text
// (Input::inputString()), Backspace removes the last character and Return ends the edit.
// Pressing anywhere else also ends the edit. Its text shows in a ui::Text child; the
// placeholder graphic shows while the text is empty.
//
// Lengths count UTF-16 units, like the game's own character counts.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IDeselectHandler,
                   public IUpdateSelectedHandler {
  public:
    // After every change of the text (typing, backspace, SetText).
    Event<std::string> onValueChanged;
    // When the edit ends (Return, focus lost, the field deactivated, DeactivateInputField);
    // not when the field is destroyed.
    Event<std::string> onEndEdit;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    const std::string& text() const { return text_; }
    // Cut to the character limit, control characters and invalid UTF-8 removed;
    // notifies onValueChanged when the text changes.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    // 0: no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n);

    bool isFocused() const { return focused_; }
    // Focuses the field (and selects it in the event system).
    void ActivateInputField();
    // Ends the edit: onEndEdit, focus lost.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Assign(std::string t, bool notify);
    void UpdateDisplay();
    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace engine::ui
