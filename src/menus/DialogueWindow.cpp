/*
 * Raises message dialogs by cloning a hidden template and filling in the clone. Show finds or
 * makes the template, copies it under the same parent, sets the texts, callbacks and buttons, and
 * starts the animator. Each press ends in CloseButton, which locks the dialog through closing_,
 * starts the closing and runs onClose; anim_OnClosed then destroys the clone. The template and its
 * clones share one class and are told apart by object name, while shown_ keeps handles to the
 * raised clones for AnyShown.
 */
#include "menus/DialogueWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "presentation/Farsi.h"

namespace harfriz {

namespace ui = engine::ui;
using engine::Vector2;

namespace {

constexpr float kButtonGap = 210;  // half the distance between the two button centres

// Makes a template in a scene that has none: a canvas over everything holding it.
DialogueWindow* MakeFallbackTemplate() {
    engine::Log::Warning(
        "DialogueWindow: this scene holds no \"DialogueWindow\" template; using the default one");
    engine::World::BuildScope scope(engine::Engine::Get().world());
    ui::Canvas* canvas = menus::MakeCanvas("DialogueCanvas", 100);
    // The new object carries the template's name, so CustomAwake registers it and later Show calls
    // find it through instance.
    engine::SceneObject* t = DialogueWindow::MakeDialoguePrefab()->Instantiate(&canvas->transform());
    return t ? t->GetComponent<DialogueWindow>() : nullptr;
}

}  // namespace

engine::Ref<DialogueWindow> DialogueWindow::Show(const std::string& desc, const std::string& title,
                                                 Action button1, ButtonColor button1Color,
                                                 const std::string& button1Txt, Action button2,
                                                 ButtonColor button2Color, const std::string& button2Txt,
                                                 Action onClose) {
    DialogueWindow* tpl = instance.get();
    if (!tpl) tpl = MakeFallbackTemplate();
    // Without a template or a usable clone the caller gets an empty handle and none of its
    // callbacks will run, so the result must be tested before use.
    if (!tpl) return {};
    engine::Transform* parent = tpl->transform().parent();

    DialogueWindow* d = nullptr;
    {
        // The clone takes a name of its own before its creation hook runs, so that it does
        // not register itself as the template.
        engine::World::BuildScope scope(engine::Engine::Get().world());
        engine::SceneObject* o = engine::Instantiate(&tpl->sceneObject(), parent);
        if (!o) return {};
        o->SetName("DialogueWindow(Clone)");
        d = o->GetComponent<DialogueWindow>();
        if (!d) {
            engine::Log::Error("DialogueWindow: the template's clone has no DialogueWindow");
            // A clone without the component has nothing that could close it, so it is removed at
            // once.
            engine::Destroy(o);
            return {};
        }
    }

    // Drops the handles of dialogs already destroyed, so the list does not grow with every
    // message.
    std::erase_if(*shown_, [](const engine::Ref<DialogueWindow>& r) { return !r; });
    shown_->emplace_back(d);
    if (d->descText) d->descText->SetText(Farsi::ToFarsi(desc));
    if (d->titleText) d->titleText->SetText(Farsi::ToFarsi(title));
    // CustomAwake switched the template off, so its copy has to be switched on here.
    d->sceneObject().SetActive(true);
    d->BringToFront();

    d->_animator = d->FetchAnimator();
    // The callbacks move into the clone before SetButton runs, because whether a button shows is
    // read from these members; the parameters must not be tested after the move.
    d->button1Action = std::move(button1);
    d->button2Action = std::move(button2);
    d->onClose = std::move(onClose);
    d->SetButton(d->button1.get(), d->button1_txt.get(), static_cast<bool>(d->button1Action), button1Color,
                 button1Txt);
    d->SetButton(d->button2.get(), d->button2_txt.get(), static_cast<bool>(d->button2Action), button2Color,
                 button2Txt);
    // With both buttons shown they go to x 210 and -210. With one shown both go to 0, where the
    // other is hidden anyway. Both take the first button's height, so a different height set for
    // the second one is lost.
    if (d->centreLoneButton && d->button1 && d->button2) {
        bool one = d->button1->sceneObject().activeSelf(), two = d->button2->sceneObject().activeSelf();
        float y = ui::RequireRect(d->button1->sceneObject()).anchoredPosition().y;
        // Right to left: the first button stands on the right.
        ui::RequireRect(d->button1->sceneObject()).SetAnchoredPosition({one && two ? kButtonGap : 0, y});
        ui::RequireRect(d->button2->sceneObject()).SetAnchoredPosition({one && two ? -kButtonGap : 0, y});
    }

    if (engine::Animator* a = d->_animator.get()) {
        a->SetBool("show", true);
        a->SetInteger("anim", 0);
    }
    return d;
}

// A hidden button keeps the face and caption it had, since neither can be seen. Any colour other
// than Green takes the red face.
void DialogueWindow::SetButton(ui::Button* button, ui::Text* caption, bool shown, ButtonColor color,
                               const std::string& text) {
    if (!button) return;
    if (shown) {
        if (auto* img = button->GetComponent<ui::Image>())
            img->SetSprite(color == ButtonColor::Green ? greenButtonSprite : redButtonSprite);
        if (caption) caption->SetText(Farsi::ToFarsi(text));
    }
    button->sceneObject().SetActive(shown);
}

void DialogueWindow::ActButton1() {
    if (closing_) return;
    // The callback runs while closing_ is still false, so AnyShown counts this dialog during it.
    // If the callback closes the dialog itself, the CloseButton call below returns at once and
    // onClose still runs a single time.
    if (button1Action) button1Action();
    CloseButton();
}

void DialogueWindow::ActButton2() {
    if (closing_) return;
    if (button2Action) button2Action();
    CloseButton();
}

void DialogueWindow::CloseButton() {
    if (closing_) return;
    // Set before Close and onClose, so a press or a call coming back from either of them finds the
    // dialog already locked.
    closing_ = true;
    if (!_animator) _animator = FetchAnimator();
    engine::Animator* a = _animator.get();
    // Closed before its opening ever played (in the frame it was raised): the animator never
    // leaves its hidden state, so no closing clip would end it and the clone would live on.
    bool neverOpened = !a || a->currentState().empty() || a->IsInState("Hidden");
    Close(a);
    // Runs as soon as closing starts, not when the animation ends, so the clone still exists while
    // the callback works.
    if (onClose) onClose();
    // Kept last because it destroys the object; onClose has to be called from a dialog that is
    // still there.
    if (neverOpened) anim_OnClosed();
}

// Handles of destroyed dialogs are skipped here, so the answer does not depend on the clean-up
// that Show does.
bool DialogueWindow::AnyShown() {
    for (const auto& r : shown_)
        if (r && !r->closing()) return true;
    return false;
}

void DialogueWindow::anim_OnClosed() {
    // Reached from the end of the closing animation, or straight from CloseButton when the dialog
    // never opened.
    engine::Destroy(&sceneObject());
}

void DialogueWindow::CustomAwake() {
    // The match is exact: a template under another name neither registers nor hides itself, and
    // Show then falls back to the default one.
    if (sceneObject().name() != "DialogueWindow") return;
    instance = this;
    sceneObject().SetActive(false);
}

std::shared_ptr<engine::Prefab> DialogueWindow::MakeDialoguePrefab() {
    return engine::Prefab::Make("DialogueWindow", [](engine::Transform* parent) {
        using namespace menus;
        WindowShell<DialogueWindow> shell =
            BuildWindowShell<DialogueWindow>("DialogueWindow", parent, {880, 640});
        engine::Transform* p = shell.panel;
        auto* d = shell.window;
        d->greenButtonSprite = Art::ButtonGreen;
        d->redButtonSprite = Art::ButtonRed;
        d->centreLoneButton = true;
        d->titleText = Label("Title", p, "", 60, {720, 90}, {0, 235});
        d->descText = Label("Message", p, "", 52, {760, 280}, {0, 45});
        d->descText->SetLineSpacing(1.15f);

        // Buttons 360 wide centred at 210 and -210 reach from -390 to 390 and leave 60 between
        // them, inside a panel that ends at 440 on each side.
        ui::Button* b1 = PillButton("Button1", p, Art::ButtonGreen, "", {360, 124}, {kButtonGap, -215});
        ui::Button* b2 = PillButton("Button2", p, Art::ButtonRed, "", {360, 124}, {-kButtonGap, -215});
        d->button1 = b1;
        d->button1_txt = Caption(b1);
        d->button2 = b2;
        d->button2_txt = Caption(b2);
        ui::Button* close = IconButton("Close", p, Art::ButtonRed, Art::Close, 96, {-370, 250});

        // The listeners hold a handle and test it, so a press that arrives after the window is
        // gone does nothing.
        engine::Ref<DialogueWindow> self = d;
        b1->onClick.AddListener([self] {
            if (self) self->ActButton1();
        });
        b2->onClick.AddListener([self] {
            if (self) self->ActButton2();
        });
        close->onClick.AddListener([self] {
            if (self) self->CloseButton();
        });
        return shell.root;
    });
}

}  // namespace harfriz
