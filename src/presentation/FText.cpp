/*
 * Passes shaped text to UI labels while the logical text stays in FText or in the input field.
 */
#include "presentation/FText.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "presentation/Farsi.h"

namespace harfriz {

engine::ui::Text* FText::label() const {
    return GetComponent<engine::ui::Text>();
}

void FText::SetText(const std::string& t) {
    _text = t;
    if (engine::ui::Text* l = label()) l->SetText(Farsi::ToFarsi(t));
}

void FAInputText::Fix() {
    if (!iF) iF = GetComponent<engine::ui::InputField>();
    engine::ui::InputField* field = iF.get();
    engine::ui::Text* out = fixdText.get();
    if (!field || !out) return;
    out->SetText(Farsi::ToFarsi(field->text()));
}

void FAInputText::Start() {
    if (!iF) iF = GetComponent<engine::ui::InputField>();
    if (engine::ui::InputField* field = iF.get()) {
        // The listener looks the component up through this Ref on each change and does nothing
        // once it yields null.
        engine::Ref<FAInputText> self(this);
        field->onValueChanged.AddListener([self](const std::string&) {
            if (FAInputText* f = self.get()) f->Fix();
        });
    }
    // Shows text the field already holds, without waiting for its first change.
    Fix();
}

}  // namespace harfriz
