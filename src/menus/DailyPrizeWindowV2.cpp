/*
 * Presents a streak of daily gifts: on start the stored streak moves to today, the buttons of the
 * open days appear, and the window opens by itself if there is a gift to take. A press travels
 * from a day's button through its Claim_Day method to ClaimDay, which draws an item, lets OpenBox
 * show and pay it, and then stores the day's collect flag. The streak is kept behind DailyStreak
 * and not in the window, so the buttons and the hint have to be refreshed after the flags change.
 * Build creates the tree with the claim buttons hidden, and Start decides which ones to show.
 */
#include "menus/DailyPrizeWindowV2.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/GiftBox.h"
#include "menus/MenuStyle.h"
#include "presentation/Farsi.h"
#include "progress/Reminders.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;

void DailyPrizeWindowV2::CustomAwake() {
    instance = this;
}

void DailyPrizeWindowV2::Start() {
    // The streak has to move before any flag is read; otherwise the buttons and the AnyOpen test
    // below would reflect the last visit instead of today.
    DailyStreak::Advance(daily::Today());
    _animator = FetchAnimator();
    // Days count from 1 and buttons from 0, so the flag of day 3 governs claimButtons[2]. The
    // double bound lets a window hold fewer buttons than there are days.
    for (size_t k = 1; k <= claimButtons.size() && k <= DailyStreak::kDays; ++k)
        if (claimButtons[k - 1])
            claimButtons[k - 1]->sceneObject().SetActive(!GetDayCollectFlag(static_cast<int>(k)));
    if (DailyStreak::AnyOpen()) Show();
    reminders::ManageNotifs();
}

void DailyPrizeWindowV2::OnApplicationQuit() {
    reminders::OnQuit();
}

void DailyPrizeWindowV2::Show() {
    if (!_animator) _animator = FetchAnimator();
    BringToFront();
    Open(_animator.get());
    ShowPrompt();
}

void DailyPrizeWindowV2::ShowPrompt() {
    if (!hintTxt) return;
    std::string text;
    if (DailyStreak::AnyOpen()) {
        text = Strings::Get("daily.takeGift");
    } else {
        // The hours are worked out once per call, so the hint does not count down while the window
        // stays open; the next Show or claim refreshes it.
        const int hours = daily::HoursToTomorrow(engine::Engine::Get().calendar().Now());
        text = Strings::Format("daily.nextDayIn", {hours});
    }
    hintTxt->SetText(Farsi::ToFarsi(text));
}

void DailyPrizeWindowV2::Hide() {
    Close(_animator ? _animator.get() : FetchAnimator());
}

void DailyPrizeWindowV2::ClaimDay(int n) {
    // A set flag covers both a day already collected and one not open yet. The range of n is not
    // checked here, so callers must pass 1 to 5.
    if (GetDayCollectFlag(n)) return;
    const auto& list = ShareResource::instance()->DailyRewards(n);
    // This returns before the flag and the button are touched, so the day stays open and can be
    // claimed once its list has entries.
    if (list.empty()) {
        engine::Log::Error("daily gift: the reward list of day " + std::to_string(n) + " is empty");
        return;
    }
    // The draw must stay below the list's size: three items allow the indices 0, 1 and 2.
    OpenBox(list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))]);
    if (static_cast<size_t>(n) <= claimButtons.size() && claimButtons[static_cast<size_t>(n - 1)])
        claimButtons[static_cast<size_t>(n - 1)]->sceneObject().SetActive(false);
    SetDayCollectFlag(n, true);
    // Comes after the flag is stored, so that claiming the last open day switches the hint to the
    // hours left.
    ShowPrompt();
}

void DailyPrizeWindowV2::OpenBox(const Tunables::DailyRewardItem& item) {
    if (giftBoxAnimation) giftBoxAnimation->Play("OpenGift");
    if (boxRewardTransform) boxRewardTransform->SetActive(true);
    // The item was already drawn in ClaimDay, so this seed cannot change which one the current
    // claim gives; it does set the sequence for later draws.
    engine::Random::InitState(daily::NowMillisecond());
    const DailyGift gift = daily::FromRewardItem(item);
    // The gift's kind is the index into prizeIcons, so the kinds and the four icons must keep the
    // same order, and a new kind needs its own icon.
    if (boxRewardTransform)
        menus::SetGiftLook(*boxRewardTransform, prizeIcons[static_cast<size_t>(gift.kind)],
                           Strings::Format("daily.count", {gift.count}));
    // Stands outside the panel test, so a window without a reward panel still pays.
    daily::PayGift(gift);
}

void DailyPrizeWindowV2::ResetDays() {
    DailyStreak::ResetDays(daily::Today());
}

StoredDateTime DailyPrizeWindowV2::SeenTime() const {
    return DailyStreak::SeenTime(daily::Today());
}

DailyPrizeWindowV2* DailyPrizeWindowV2::Build(engine::Transform* parent) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    WindowShell<DailyPrizeWindowV2> shell =
        BuildWindowShell<DailyPrizeWindowV2>("DailyPrizeWindowV2", parent, {960, 1060});
    engine::Transform* p = shell.panel;
    auto* w = shell.window;
    w->prizeIcons = {Art::Coin, "art/icon_magnifier.svg", "art/icon_rearrange_dark.svg",
                     "art/icon_light.svg"};
    Label("Title", p, Strings::Get("daily.title"), 64, {760, 100}, {0, 430});
    w->hintTxt = Label("Hint", p, Strings::Get("daily.streakHint"), 42, {860, 80}, {0, 340});
    engine::Ref<DailyPrizeWindowV2> self = w;

    // The gift box in the middle; the reward panel shows over it once a day is claimed.
    engine::SceneObject* giftBox = BuildGiftBox("GiftBox", p, 320, {0, 90});
    // Claims come from the day buttons, so the box's own button is turned off.
    giftBox->GetComponent<ui::Button>()->SetInteractable(false);
    w->giftBoxAnimation = giftBox->GetComponent<engine::Animation>();
    engine::SceneObject* reward = Box("BoxReward", p, {320, 320}, {0, 90});
    // The names from here down to "Text" form the path that SetGiftLook searches; renaming one
    // makes it log an error and leave the panel's look unchanged.
    engine::SceneObject* rewardRoot = Fill("root", &reward->transform());
    engine::SceneObject* rewardGift = Fill("GiftRoot", &rewardRoot->transform());
    auto* icon =
        Box("Gift", &rewardGift->transform(), {200, 200}, {0, 30})->AddComponent<ui::Image>(Art::Coin);
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    Label("Text", &icon->transform(), "", 64, {320, 90}, {0, -150});
    reward->SetActive(false);
    w->boxRewardTransform = reward;
    giftBox->transform().Find("root/GiftRoot")->sceneObject().SetActive(false);

    // The loop below indexes this with each streak day, so raising kDays needs another entry here.
    void (DailyPrizeWindowV2::*claims[])() = {
        &DailyPrizeWindowV2::Claim_Day1, &DailyPrizeWindowV2::Claim_Day2, &DailyPrizeWindowV2::Claim_Day3,
        &DailyPrizeWindowV2::Claim_Day4, &DailyPrizeWindowV2::Claim_Day5};
    for (int k = 0; k < DailyStreak::kDays; ++k) {
        // Day 1 stands at 340, day 3 at 0 and day 5 at -340; slots 150 wide in steps of 170 leave
        // 20 between them.
        const float x = 340.0f - 170.0f * k;  // day 1 on the right: the page reads right to left
        engine::SceneObject* slot = Box("Day" + std::to_string(k + 1), p, {150, 220}, {x, -300});
        Label("Label", &slot->transform(), Strings::Format("daily.day", {k + 1}), 40, {150, 60}, {0, 80});
        ui::Button* b = PillButton("Claim", &slot->transform(), Art::ButtonGreen,
                                   Strings::Get("button.claim"), {150, 110}, {0, -20});
        auto claim = claims[k];
        b->onClick.AddListener([self, claim] {
            if (self) (self.get()->*claim)();
        });
        b->sceneObject().SetActive(false);
        w->claimButtons.emplace_back(b);
    }

    ui::Button* close = IconButton("Close", p, Art::ButtonRed, Art::Close, 96, {-410, 460});
    close->onClick.AddListener([self] {
        if (self) self->Hide();
    });
    return w;
}

}  // namespace harfriz
