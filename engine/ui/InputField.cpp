#include "engine/ui/InputField.h"

#include <utf8.h>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

namespace {

// Valid UTF-8 without control characters (a single line holds no breaks or tabs).
std::string Clean(const std::string& raw) {
    std::string valid = utf8::replace_invalid(raw);
    std::string out;
    out.reserve(valid.size());
    for (auto it = valid.begin(); it != valid.end();) {
        auto start = it;
        char32_t cp = utf8::next(it, valid.end());
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
        out.append(start, it);
    }
    return out;
}

// Cuts to `limit` UTF-16 units without splitting a surrogate pair.
std::string Limit(const std::string& s, int limit) {
    if (limit <= 0) return s;
    std::u16string u = utf8::utf8to16(s);
    if (static_cast<int>(u.size()) <= limit) return s;
    size_t n = static_cast<size_t>(limit);
    if (utf8::internal::is_lead_surrogate(u[n - 1])) --n;
    u.resize(n);
    return utf8::utf16to8(u);
}

std::string DropLastCodePoint(const std::string& s) {
    if (s.empty()) return s;
    auto it = s.end();
    utf8::prior(it, s.begin());
    return std::string(s.begin(), it);
}

}  // namespace

void InputField::SetText(const std::string& t) {
    Assign(t, true);
}
void InputField::SetTextWithoutNotify(const std::string& t) {
    Assign(t, false);
}

void InputField::SetCharacterLimit(int n) {
    characterLimit_ = n < 0 ? 0 : n;
    Assign(text_, true);
}

void InputField::Assign(std::string t, bool notify) {
    t = Limit(Clean(t), characterLimit_);
    if (t == text_) {
        UpdateDisplay();
        return;
    }
    text_ = std::move(t);
    UpdateDisplay();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateDisplay() {
    if (Text* tc = textComponent.get()) tc->SetText(text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedObject(&sceneObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const std::string& typed = Input::inputString();
    if (!typed.empty()) {
        // A line break in the typed text ends the edit, like Return.
        size_t br = typed.find_first_of("\r\n");
        Assign(text_ + typed.substr(0, br), true);
        if (br != std::string::npos) {
            DeactivateInputField();
            return;
        }
    }
    if (Input::GetKeyDown(Key::Backspace)) Assign(DropLastCodePoint(text_), true);
    if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateDisplay();
}

void InputField::OnDisable() {
    // Being destroyed (a scene unloading, the engine stopping): the edit just ends, as its
    // listeners may belong to objects that are going away too.
    if (sceneObject().destroyRequested())
        focused_ = false;
    else
        DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine::ui
