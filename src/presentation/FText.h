// Persian labels: FText keeps the logical text and shows its shaped form in the UI text on
// the same object; FAInputText mirrors an input field's text, shaped, into another label.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
class InputField;
}  // namespace engine::ui

namespace harfriz {

class FText : public engine::Behaviour {
  public:
    // The logical text (as set, unshaped).
    const std::string& text() const { return _text; }
    // Stores the text and shows Farsi::ToFarsi of it in the UI text of this object.
    void SetText(const std::string& t);

    // The UI text it drives (on this object), or null.
    engine::ui::Text* label() const;

  private:
    std::string _text;
};

class FAInputText : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> fixdText;
    engine::Ref<engine::ui::InputField> iF;

    // fixdText = the shaped text of the input field (the field of this object when iF is
    // empty). Wired at start to the field's value changes.
    void Fix();

    void Start() override;
};

}  // namespace harfriz
