/*
 * Asks the player for one line of text and hands the answer to callbacks. ShowDialog fills the
 * window registered in `instance`, stores the two callbacks on it and opens it. From then on the
 * field's change event drives OnChangeValue, which decides whether OK is visible, and the two
 * buttons end in Ok or Cancel. Both run their callback first and then close the window. Build
 * makes the objects and connects these events.
 */
#include "menus/InputTextWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "presentation/FText.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;

namespace {

// Length in UTF-16 units, as the game counts characters.
size_t Utf16Length(const std::string& s) {
    // Counts from the lead bytes alone, without checking that the UTF-8 is valid. For "é" (C3 A9),
    // C3 adds 1 and A9 is skipped, giving 1; a four-byte emoji starting with F0 adds 2.
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        n += c >= 0xF0 ? 2 : 1;            // four-byte sequences need a surrogate pair
    }
    return n;
}

}  // namespace

void InputTextWindow::OnCreate() {
    instance = this;
}

void InputTextWindow::Start() {
    _animator = FetchAnimator();
}

void InputTextWindow::ShowDialog(const std::string& title, const std::string& placeHolder,
                                 std::function<void(const std::string&)> onOk,
                                 std::function<void()> onCancell) {
    InputTextWindow* w = instance.get();
    if (!w) {
        engine::Log::Warning("InputTextWindow: this scene holds no text entry window; \"" + title +
                             "\" not asked");
        return;
    }
    // Each widget is optional, so a partly wired window still opens. The callbacks are replaced on
    // every call: a new dialog drops those of the one before it.
    w->BringToFront();
    if (w->placeHolder) w->placeHolder->SetText(placeHolder);
    if (w->placeHolder2) w->placeHolder2->SetText(placeHolder);
    if (w->inputName) w->inputName->SetText(placeHolder);
    if (w->title) w->title->SetText(title);
    w->onOk = std::move(onOk);
    w->onCancell = std::move(onCancell);
    w->Show();
    // Has to come after the field is filled: if setting the text raises the change event,
    // OnChangeValue may have shown OK for the pre-filled placeholder.
    if (w->okButton) w->okButton->sceneObject().SetActive(false);
}

void InputTextWindow::Show() {
    if (!_animator) _animator = FetchAnimator();
    Open(_animator.get(), /*animFirst=*/true);
}

void InputTextWindow::Hide() {
    if (!_animator) _animator = FetchAnimator();
    Close(_animator.get());
}

void InputTextWindow::OnChangeValue() {
    if (!okButton || !inputName) return;
    // With "a" the length is 1 and OK stays hidden; "ab" gives 2 and shows it. A single emoji also
    // counts as 2 and is enough.
    okButton->sceneObject().SetActive(Utf16Length(inputName->text()) > 1);
}

void InputTextWindow::Ok() {
    // The callback runs while the window is still open. The window is then looked up again through
    // `instance` rather than `this`, so nothing is hidden if the callback left none registered.
    if (onOk) onOk(inputName ? inputName->text() : std::string());
    if (InputTextWindow* w = instance.get()) w->Hide();
}

void InputTextWindow::Cancel() {
    if (onCancell) onCancell();
    if (InputTextWindow* w = instance.get()) w->Hide();
}

InputTextWindow* InputTextWindow::Build(engine::Transform* parent) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    WindowShell<InputTextWindow> shell =
        BuildWindowShell<InputTextWindow>("InputTextWindow", parent, {880, 600});
    engine::Transform* p = shell.panel;
    auto* w = shell.window;

    w->title = Label("Title", p, "", 56, {720, 90}, {0, 215})->sceneObject().AddComponent<FText>();
    engine::SceneObject* field = Box("Input", p, {720, 120}, {0, 40});
    auto* bg = field->AddComponent<ui::Image>(Art::Panel);
    bg->SetType(ui::ImageType::Sliced);
    bg->SetSliceBorder({64, 64, 64, 64});
    bg->SetColor({0.93f, 0.96f, 0.98f, 1});
    auto* input = field->AddComponent<ui::InputField>();
    ui::Text* typed = Label("Text", &field->transform(), "", 48, {660, 100});
    // The entered text is shown as typed (unshaped) and, under it, shaped for reading.
    w->placeHolder =
        Label("Placeholder", &field->transform(), "", 44, {660, 100}, {}, {0.5f, 0.55f, 0.6f, 1});
    w->placeHolder2 = Label("PlaceholderShaped", p, "", 36, {720, 60}, {0, -55}, {0.5f, 0.55f, 0.6f, 1})
                          ->sceneObject()
                          .AddComponent<FText>();
    input->textComponent = typed;
    input->placeholder = w->placeHolder.get();
    w->inputName = input;

    ui::Button* ok =
        PillButton("Ok", p, Art::ButtonGreen, Strings::Get("button.ok"), {320, 120}, {190, -200});
    ui::Button* cancel =
        PillButton("Cancel", p, Art::ButtonRed, Strings::Get("button.cancel"), {320, 120}, {-190, -200});
    w->okButton = ok;
    // The listeners hold a Ref and test it before use, so an event arriving after the window is
    // gone does nothing.
    engine::Ref<InputTextWindow> self = w;
    ok->onClick.AddListener([self] {
        if (self) self->Ok();
    });
    cancel->onClick.AddListener([self] {
        if (self) self->Cancel();
    });
    input->onValueChanged.AddListener([self](const std::string&) {
        if (self) self->OnChangeValue();
    });
    return w;
}

}  // namespace harfriz
