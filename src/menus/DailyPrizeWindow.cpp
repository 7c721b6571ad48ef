/*
 * Runs the daily gift window: it decides at start whether to open, draws and pays a gift when a
 * box is tapped, and animates the result. The claim state from the daily functions drives both
 * Show, which picks between the boxes and the claimed view, and OpenBox, which pays only while
 * that state is Open. OpenBox sets openBox, which switches on the glide in Update, and brings up
 * the claim button after a delay. Build creates the whole window in code and wires its buttons to
 * these methods.
 */
#include "menus/DailyPrizeWindow.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/GiftBox.h"
#include "menus/MenuStyle.h"
#include "presentation/Farsi.h"
#include "progress/DailyPrize.h"
#include "progress/Reminders.h"
#include "progress/ShareResource.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;

namespace {

void SetShown(const engine::Ref<ui::Text>& t, const std::string& text) {
    if (t) t->SetText(Farsi::ToFarsi(text));
}

// When the next gift comes, or why there is none today.
std::string ClaimedText(daily::ClaimState state) {
    if (state == daily::ClaimState::ClockBack) return Strings::Get("daily.clockBack");
    const int hours = daily::HoursToTomorrow(engine::Engine::Get().calendar().Now());
    return Strings::Format("daily.claimedIn", {hours});
}

}  // namespace

void DailyPrizeWindow::CustomAwake() {
    instance = this;
}

void DailyPrizeWindow::Start() {
    _animator = FetchAnimator();
    const engine::Date today = GetToday();
    // The new-day question is asked before RecordStart stores today, so that it is answered from
    // earlier starts.
    if (daily::IsNewDay(today)) Show();
    ManageNotifs();
    daily::RecordStart(today);
}

void DailyPrizeWindow::Show() {
    if (!_animator) _animator = FetchAnimator();
    BringToFront();
    Open(_animator.get(), /*animFirst=*/true);
    // Hidden on every opening; only a successful OpenBox brings it back.
    if (claimBTN) claimBTN->SetActive(false);
    const daily::ClaimState state = daily::GetClaimState(GetToday());
    // Any state other than Open shows the claimed view, including a clock set back; ClaimedText
    // then picks the matching wording.
    const bool claimed = state != daily::ClaimState::Open;
    if (giftsRoot) giftsRoot->SetActive(!claimed);
    if (claimedView) claimedView->SetActive(claimed);
    SetShown(hintTxt, Strings::Get("daily.pickBox"));
    if (claimed) SetShown(claimedTxt, ClaimedText(state));
}

void DailyPrizeWindow::OpenBox(int index) {
    engine::Log::Info("Open" + std::to_string(index));
    // Rejects an index outside the list as well as a slot whose object is gone, since the box is
    // dereferenced below.
    if (index < 0 || index >= static_cast<int>(boxes.size()) || !boxes[static_cast<size_t>(index)]) {
        engine::Log::Error("daily gift: there is no box " + std::to_string(index));
        return;
    }
    const engine::Date today = GetToday();
    if (daily::GetClaimState(today) != daily::ClaimState::Open) return;

    engine::SceneObject& box = *boxes[static_cast<size_t>(index)];
    const ShareResource* tunables = ShareResource::instance();
    const DailyGift gift =
        daily::DrawGift(daily::NowMillisecond(), tunables->minDailyCoin, tunables->maxDailyCoin);
    // The gift's kind doubles as the index into prizes, so the icon order set in Build has to
    // match the order of the kinds.
    giftRandomIndex = static_cast<int>(gift.kind);
    giftCount = gift.count;
    menus::SetGiftLook(box, prizes[static_cast<size_t>(giftRandomIndex)],
                       Strings::Format("daily.count", {giftCount}));
    daily::PayGift(gift);

    for (const auto& other : boxes) {
        if (!other) continue;
        // The tapped box plays its opening and the others hide. Empty slots and boxes without an
        // animation player are skipped.
        if (auto* anim = other->GetComponent<engine::Animation>())
            anim->Play(other.get() == &box ? "OpenGift" : "HideGift");
    }
    // From here on Update moves this box towards the centre.
    openBox = &box;
    SetShown(hintTxt, Strings::Get("daily.takeGift"));
    // The delayed call captures only a Ref to the button, not the window, and checks it when the
    // delay ends.
    engine::Ref<engine::SceneObject> button = claimBTN;
    Invoke(
        [button] {
            if (button) button->SetActive(true);
        },
        kClaimButtonDelay);
    // The claim is recorded in the same call that paid the gift, with no wait between, so a second
    // tap finds the day already claimed.
    daily::RecordClaim(today);
}

void DailyPrizeWindow::ClaimGift() {
    Hide();
}

void DailyPrizeWindow::Hide() {
    Close(_animator ? _animator.get() : FetchAnimator());
}

void DailyPrizeWindow::Update() {
    if (!openBox) return;
    engine::Transform& t = openBox->transform();
    // Covers a share of the remaining distance each frame, so the box starts fast and slows as it
    // nears its parent's origin. At 60 frames a second the share is 4/60, taking an offset of 280
    // to about 261 after one frame.
    t.SetLocalPosition(engine::Vector3::Lerp(t.localPosition(), engine::Vector3{0, 0, 0},
                                             kGlideFactor * engine::Time::Delta()));
}

void DailyPrizeWindow::OnApplicationQuit() {
    reminders::OnQuit();
}

// This and the static methods below only forward and touch no window state, so they can be called
// without an instance.
engine::Date DailyPrizeWindow::GetToday() {
    return daily::Today();
}
std::string DailyPrizeWindow::GetNotifTitle() {
    return reminders::GetNotifTitle();
}
std::string DailyPrizeWindow::GetNotifMessage() {
    return reminders::GetNotifMessage();
}
void DailyPrizeWindow::ClearNotifs() {
    reminders::ClearNotifs();
}
void DailyPrizeWindow::CreateNotifs() {
    reminders::CreateNotifs();
}
void DailyPrizeWindow::ManageNotifs() {
    reminders::ManageNotifs();
}

DailyPrizeWindow* DailyPrizeWindow::Build(engine::Transform* parent) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    WindowShell<DailyPrizeWindow> shell =
        BuildWindowShell<DailyPrizeWindow>("DailyPrizeWindow", parent, {920, 900});
    engine::Transform* p = shell.panel;
    auto* w = shell.window;
    // Listed in the order coins, magnifier, rearrange, light, which OpenBox relies on when it
    // indexes by gift kind.
    w->prizes = {Art::Coin, "art/icon_magnifier.svg", "art/icon_rearrange_dark.svg", "art/icon_light.svg"};
    Label("Title", p, Strings::Get("daily.title"), 64, {700, 100}, {0, 350});
    engine::Ref<DailyPrizeWindow> self = w;

    engine::SceneObject* gifts = Box("GiftsRoot", p, {860, 520}, {0, 20});
    w->hintTxt = Label("Hint", &gifts->transform(), Strings::Get("daily.pickBox"), 46, {800, 80}, {0, 200});
    for (int i = 0; i < 3; ++i) {
        // The boxes sit at x = -280, 0 and 280. The listener copies i, so each button passes its
        // own index, which equals the box's place in the boxes list.
        engine::SceneObject* box =
            BuildGiftBox("Box" + std::to_string(i), &gifts->transform(), 240, {-280.0f + 280.0f * i, -20});
        box->GetComponent<ui::Button>()->onClick.AddListener([self, i] {
            if (self) self->OpenBox(i);
        });
        w->boxes.emplace_back(box);
    }
    w->giftsRoot = gifts;

    engine::SceneObject* claimed = Box("ClaimedView", p, {800, 420}, {0, 20});
    auto* icon =
        Box("Icon", &claimed->transform(), {200, 200}, {0, 90})->AddComponent<ui::Image>("art/icon_gift.svg");
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    w->claimedTxt = Label("Text", &claimed->transform(), "", 46, {760, 200}, {0, -110});
    claimed->SetActive(false);
    w->claimedView = claimed;

    ui::Button* claim =
        PillButton("ClaimButton", p, Art::ButtonGreen, Strings::Get("button.claim"), {420, 140}, {0, -330});
    claim->onClick.AddListener([self] {
        if (self) self->ClaimGift();
    });
    // Starts hidden because there is nothing to claim until a box has been opened.
    claim->sceneObject().SetActive(false);
    w->claimBTN = &claim->sceneObject();

    ui::Button* close = IconButton("Close", p, Art::ButtonRed, Art::Close, 96, {-390, 380});
    close->onClick.AddListener([self] {
        if (self) self->Hide();
    });
    return w;
}

}  // namespace harfriz
