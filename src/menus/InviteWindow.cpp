/*
 * Offers three ways to send the invitation text and pays a reward for the first one used. Email,
 * Sms and More each log the choice, pass the same text to AndroidBridge and then call EarnGift,
 * which asks invitation::PayOnce whether a reward is due and, if so, announces it. The amount
 * comes from ShareResource both in the window and in the dialog, so the two agree.
 */
#include "menus/InviteWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/MenuStyle.h"
#include "progress/AndroidBridge.h"
#include "progress/Invitation.h"
#include "progress/ShareResource.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;

void InviteWindow::CustomAwake() {
    instance = this;
}

void InviteWindow::Show() {
    _animator = FetchAnimator();
    BringToFront();
    Open(_animator.get(), /*animFirst=*/true);
    // Written on each opening, so the label follows the current prize: 300 gives "+300" and four
    // trailing spaces.
    if (addCoinText)
        addCoinText->SetText("+" + Strings::Number(ShareResource::instance()->invitePrizeCoin) + "    ");
}

void InviteWindow::Hide() {
    // Falls back to fetching the animator, because `_animator` is first set in Show and may be
    // empty here.
    Close(_animator ? _animator.get() : FetchAnimator());
}

void InviteWindow::Email() {
    engine::Log::Info("email");
    AndroidBridge::SendEmail(invitation::ShareText());
    // Runs as soon as the bridge call returns; no result of the share is consulted.
    EarnGift();
}

void InviteWindow::Sms() {
    // Kept on purpose: the log line of an SMS invitation.
    engine::Log::Info("sms");
    AndroidBridge::SendSms(invitation::ShareText());
    EarnGift();
}

void InviteWindow::More() {
    engine::Log::Info("more");
    AndroidBridge::SendText(invitation::ShareText());
    EarnGift();
}

void InviteWindow::EarnGift() {
    // This check must stay ahead of the dialog: when PayOnce returns false, nothing was paid and
    // nothing may be announced.
    if (!invitation::PayOnce()) return;
    // A one-button dialog: the second button gets an empty caption and no callback.
    DialogueWindow::Show(
        invitation::RewardMessage(ShareResource::instance()->invitePrizeCoin),
        Strings::Get("invite.rewardTitle"), [] {}, ButtonColor::Green, Strings::Get("button.ok"), nullptr,
        ButtonColor::Red, "", nullptr);
}

InviteWindow* InviteWindow::Build(engine::Transform* parent) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    WindowShell<InviteWindow> shell = BuildWindowShell<InviteWindow>("InviteWindow", parent, {900, 980});
    engine::Transform* p = shell.panel;
    auto* w = shell.window;
    Label("Title", p, Strings::Get("invite.title"), 64, {700, 100}, {0, 390});
    Label("Text", p, Strings::Get("invite.text"), 44, {780, 170}, {0, 250});

    engine::SceneObject* reward = Box("Reward", p, {420, 120}, {0, 110});
    auto* coin = Box("Coin", &reward->transform(), {96, 96}, {-140, 0})->AddComponent<ui::Image>(Art::Coin);
    coin->SetRaycastTarget(false);
    w->addCoinText = Label("AddCoinText", &reward->transform(), "", 60, {300, 100}, {50, 0}, Palette::Orange);

    engine::Ref<InviteWindow> self = w;
    // The table pairs each button with the member function it runs, so another share method needs
    // only a new entry here.
    struct Share {
        const char* name;
        std::string caption;
        void (InviteWindow::*action)();
    } shares[] = {{"Email", Strings::Get("invite.email"), &InviteWindow::Email},
                  {"Sms", Strings::Get("invite.sms"), &InviteWindow::Sms},
                  {"More", Strings::Get("invite.more"), &InviteWindow::More}};
    float y = -60;
    for (const Share& s : shares) {
        ui::Button* b = PillButton(s.name, p, Art::ButtonGreen, s.caption, {520, 130}, {0, y});
        // Copied out of the loop's table entry, since `shares` is a local array that no longer
        // exists when a click arrives.
        auto action = s.action;
        b->onClick.AddListener([self, action] {
            if (self) (self.get()->*action)();
        });
        // Stacks the buttons downwards at y = -60, -210 and -360; at 130 units high they keep a
        // gap of 20.
        y -= 150;
    }
    ui::Button* close = IconButton("Close", p, Art::ButtonRed, Art::Close, 96, {-380, 420});
    close->onClick.AddListener([self] {
        if (self) self->Hide();
    });
    return w;
}

}  // namespace harfriz
