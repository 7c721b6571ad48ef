/*
 * Takes the two daily gift windows through a run of simulated days and checks when they open, what
 * they pay and which reminders they plan. One headless engine, canvas and wallet last for a whole
 * test, while each StartOn call replaces the window, so whatever a new window knows about earlier
 * days has to be kept outside the old one. A test is therefore a story in days, and the order of
 * its StartOn calls matters. Payments are checked by comparing Stock() before and after a claim,
 * and opening by the animator's "show" flag.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/DailyPrizeWindow.h"
#include "menus/DailyPrizeWindowV2.h"
#include "menus/MenuStyle.h"
#include "presentation/Farsi.h"
#include "progress/LocalNotificationManager.h"
#include "progress/ReminderRecord.h"
#include "progress/ResourcesManager.h"
#include "store/ORVEXAPI.h"
#include "text/Strings.h"

using namespace harfriz;
using engine::Date;

namespace {

class DailyWindowsTest : public ::testing::Test {
  protected:
    // Declared first, so the engine exists before SetUp creates objects in it. The raw pointers
    // below refer to objects of this engine and are not deleted by the fixture.
    engine::Harness h;
    engine::ui::Canvas* canvas = nullptr;
    ResourcesManager* wallet = nullptr;
    // Four days before the year ends: AddDays(4) is 1 January 2027, so the tests that go on to day
    // 5 or 6 also cross a month and a year.
    Date installDay{2026, 12, 28};

    void SetUp() override {
        canvas = menus::MakeCanvas("Canvas", 0);
        wallet = engine::CreateObject("ResourcesManager")->AddComponent<ResourcesManager>();
        h.Step();
    }

    // The menu scene starting on `day`: the old window goes, a new one runs its start-up.
    template <class W>
    W* StartOn(const Date& day, W*& previous) {
        // `previous` is null on the first call. It is a reference and is overwritten below, so the
        // caller's pointer follows the new window; a copy of the old pointer must not be used
        // after this.
        if (previous) engine::Destroy(previous);
        // The date has to be set before the window is built and stepped, because the start-up
        // decides by today's date whether to open.
        h.engine().calendar().SetToday(day);
        previous = W::Build(&canvas->transform());
        h.Step();
        return previous;
    }
    // Reads the flag that drives the animation, not the object's active state, so it turns false
    // as soon as closing is asked for, while the closing may still be playing.
    static bool Shown(engine::Behaviour* w) { return w->GetComponent<engine::Animator>()->GetBool("show"); }
    // Works on a box of the first version and on the reward box of the second, since both have
    // this child path.
    static std::string GiftText(engine::SceneObject& holder) {
        return holder.transform()
            .Find("root/GiftRoot/Gift/Text")
            ->sceneObject()
            .GetComponent<engine::ui::Text>()
            ->text();
    }
    // Packs the four counts into one number: 2 coins, 1 magnifier, 0 rearranges and 3 lights give
    // 2103. A gift adds to one of them, so any amount but zero changes the sum. Use it to see
    // whether something was paid, not to tell what.
    int Stock() const {
        return wallet->coinCount * 1000 + wallet->magCount * 100 + wallet->reaarangeCount * 10 +
               wallet->lightCount;
    }
};

}  // namespace

TEST_F(DailyWindowsTest, FirstVersionOpensOnANewDayOnlyAndShowsTheClaimedViewAfterwards) {
    DailyPrizeWindow* w = nullptr;
    StartOn(installDay, w);
    EXPECT_FALSE(Shown(w)) << "not on the day of installation";
    EXPECT_EQ(DailyPrizeWindow::instance.get(), w);
    // A second start on the same date must stay closed too: it takes a new day to open the window,
    // not merely a later start.
    StartOn(installDay, w);
    EXPECT_FALSE(Shown(w));

    StartOn(installDay.AddDays(1), w);
    ASSERT_TRUE(Shown(w));
    EXPECT_TRUE(w->giftsRoot->activeSelf());
    EXPECT_FALSE(w->claimedView->activeSelf());
    EXPECT_FALSE(w->claimBTN->activeSelf());

    const int before = Stock();
    w->boxes[1]->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_NE(Stock(), before) << "the gift is paid";
    EXPECT_EQ(w->openBox.get(), w->boxes[1].get());
    EXPECT_TRUE(w->boxes[1]->GetComponent<engine::Animation>()->IsPlaying("OpenGift"));
    EXPECT_TRUE(w->boxes[0]->GetComponent<engine::Animation>()->IsPlaying("HideGift"));
    EXPECT_TRUE(w->boxes[2]->GetComponent<engine::Animation>()->IsPlaying("HideGift"));
    // The test does not fix the amount, so the expected caption is built from the window's own
    // giftCount.
    EXPECT_EQ(GiftText(*w->boxes[1]), "×" + Strings::Number(w->giftCount));
    // One day after installDay, written month first.
    EXPECT_EQ(engine::Prefs::GetString("LastClaimDate"), "12/29/2026");
    const std::string sent =
        engine::ReadFileToString(engine::Paths::DataFolder() / engine::JsonLinesAnalytics::kFileName);
    // Indexed by giftRandomIndex, so the order must stay the window's own: index 1 with a count of
    // 2 expects "Magnifier" and an amount of 2.
    const char* currencies[] = {"Coin", "Magnifier", "ReArrange", "Light"};
    EXPECT_NE(sent.find(std::string(R"("flow":"source","currency":")") + currencies[w->giftRandomIndex] +
                        R"(","amount":)" + std::to_string(w->giftCount) +
                        R"(,"itemType":"DailyPrize","itemId":"daily")"),
              std::string::npos)
        << sent;

    // A second box in the same showing pays nothing more.
    const int paid = Stock();
    // Called directly, because the refusal has to come from OpenBox itself and not from a button
    // that can no longer be pressed.
    w->OpenBox(2);
    EXPECT_EQ(Stock(), paid);

    // The chosen box glides to the centre; the claim button comes after a second.
    const float x0 = w->boxes[1]->transform().localPosition().x;
    // 0.9 s and then 0.2 s put the two checks on either side of the one-second mark. The small
    // slack below also admits a box that starts at the centre and has no way to go.
    h.RunFor(0.9f);
    EXPECT_FALSE(w->claimBTN->activeSelf());
    EXPECT_LT(std::abs(w->boxes[1]->transform().localPosition().x), std::abs(x0) + 1e-3f);
    h.RunFor(0.2f);
    EXPECT_TRUE(w->claimBTN->activeSelf());
    h.RunFor(2);
    EXPECT_NEAR(w->boxes[1]->transform().localPosition().x, 0, 1);
    w->ClaimGift();
    EXPECT_FALSE(Shown(w));

    w->Show();
    EXPECT_FALSE(w->giftsRoot->activeSelf()) << "opened again the same day";
    EXPECT_TRUE(w->claimedView->activeSelf());
}

// Each start replaces the four planned reminders but goes on counting their codes: the first start
// leaves 1 to 4, the second 5 to 8, and the record still holds four.
TEST_F(DailyWindowsTest, FirstVersionPlansRemindersOnEveryStart) {
    DailyPrizeWindow* w = nullptr;
    StartOn(installDay, w);
    ASSERT_EQ(ReminderRecord::Read().size(), 4u);
    EXPECT_EQ(ReminderRecord::Read().front().code, 1);
    StartOn(installDay, w);
    ASSERT_EQ(ReminderRecord::Read().size(), 4u);
    EXPECT_EQ(ReminderRecord::Read().front().code, 5);
    EXPECT_EQ(ReminderRecord::Read().back().code, 8);

    ORVEXAPI::SetBool("notification", false);
    w->OnApplicationQuit();
    EXPECT_TRUE(ReminderRecord::Read().empty()) << "quitting with notifications off cancels them";
}

// Buttons count from 0 and days from 1, so claimButtons[0] belongs to GetDayCollectFlag(1) and
// Claim_Day1.
TEST_F(DailyWindowsTest, SecondVersionShowsTheOpenDaysAndPaysFromTheDaysList) {
    DailyPrizeWindowV2* w = nullptr;
    StartOn(installDay, w);
    EXPECT_FALSE(Shown(w));
    for (auto& b : w->claimButtons) EXPECT_FALSE(b->sceneObject().activeSelf());

    StartOn(installDay.AddDays(1), w);
    ASSERT_TRUE(Shown(w));
    EXPECT_TRUE(w->claimButtons[0]->sceneObject().activeSelf());
    EXPECT_FALSE(w->claimButtons[1]->sceneObject().activeSelf());

    const int before = Stock();
    w->claimButtons[0]->onClick.Invoke();
    EXPECT_NE(Stock(), before);
    EXPECT_FALSE(w->claimButtons[0]->sceneObject().activeSelf());
    EXPECT_TRUE(w->GetDayCollectFlag(1));
    EXPECT_TRUE(w->boxRewardTransform->activeSelf());
    EXPECT_TRUE(w->giftBoxAnimation->IsPlaying("OpenGift"));
    EXPECT_EQ(GiftText(*w->boxRewardTransform).rfind("×", 0), 0u);
    const int paid = Stock();
    // The button is hidden by now, so the handler is called directly to show that the day's flag
    // alone stops a second payment.
    w->Claim_Day1();
    EXPECT_EQ(Stock(), paid) << "a claimed day pays once";

    StartOn(installDay.AddDays(1), w);
    EXPECT_FALSE(Shown(w)) << "nothing left to claim today";
    StartOn(installDay.AddDays(2), w);
    EXPECT_TRUE(Shown(w));
    EXPECT_TRUE(w->claimButtons[1]->sceneObject().activeSelf());
}

TEST_F(DailyWindowsTest, FirstVersionsPromptFollowsTheBoxesAndTheClaimedViewSaysWhenTheNextGiftComes) {
    DailyPrizeWindow* w = nullptr;
    StartOn(installDay, w);
    StartOn(installDay.AddDays(1), w);
    ASSERT_TRUE(Shown(w));
    EXPECT_EQ(w->hintTxt->text(), Farsi::ToFarsi(Strings::Get("daily.pickBox")));
    w->OpenBox(0);
    EXPECT_EQ(w->hintTxt->text(), Farsi::ToFarsi(Strings::Get("daily.takeGift")));
    w->ClaimGift();
    w->Show();
    ASSERT_TRUE(w->claimedView->activeSelf());
    // Looks for a part of the text only. The sentence is shaped by ToFarsi first, because the
    // label holds shaped text and the plain one would not match.
    EXPECT_NE(w->claimedTxt->text().find(Farsi::ToFarsi("جایزه بعدی فردا می‌رسد")),
              std::string::npos)
        << w->claimedTxt->text();
}

// The claim falls on 2 January 2027 and the step back on 30 December 2026. Compared as month-first
// text the December date would sort later, so this passes only if real dates are compared.
TEST_F(DailyWindowsTest, FirstVersionPaysNothingOnADateBeforeTheLastClaimAndSaysWhy) {
    DailyPrizeWindow* w = nullptr;
    StartOn(installDay, w);
    StartOn(installDay.AddDays(5), w);
    w->OpenBox(0);
    const int paid = Stock();

    // Back and forth: back pays nothing and says why; a later date than the claim pays again.
    StartOn(installDay.AddDays(2), w);
    ASSERT_TRUE(Shown(w)) << "another day than the last start";
    EXPECT_FALSE(w->giftsRoot->activeSelf());
    ASSERT_TRUE(w->claimedView->activeSelf());
    EXPECT_NE(w->claimedTxt->text().find(Farsi::ToFarsi("پیش از روز آخرین جایزه")), std::string::npos);
    w->OpenBox(1);
    EXPECT_EQ(Stock(), paid);
    StartOn(installDay.AddDays(5), w);
    EXPECT_TRUE(w->claimedView->activeSelf()) << "the day of the claim itself: claimed";
    w->OpenBox(1);
    EXPECT_EQ(Stock(), paid);
    // The first date later than the claim, so the boxes are back and pay again.
    StartOn(installDay.AddDays(6), w);
    EXPECT_TRUE(w->giftsRoot->activeSelf());
    w->OpenBox(1);
    EXPECT_NE(Stock(), paid);
}

TEST_F(DailyWindowsTest, SecondVersionPlansRemindersGoesRoundAfterDayFiveAndPromptsByState) {
    DailyPrizeWindowV2* w = nullptr;
    StartOn(installDay, w);
    ASSERT_EQ(ReminderRecord::Read().size(), 4u) << "reminders planned as the first version does";
    for (int d = 1; d <= 5; ++d) {
        StartOn(installDay.AddDays(d), w);
        ASSERT_TRUE(Shown(w)) << "day " << d;
        EXPECT_EQ(w->hintTxt->text(), Farsi::ToFarsi(Strings::Get("daily.takeGift")));
        // Every day has to be claimed in its turn here, as the sixth day's return to the first
        // button is checked after a full round of five.
        w->claimButtons[static_cast<size_t>(d - 1)]->onClick.Invoke();
        EXPECT_NE(w->hintTxt->text().find(Farsi::ToFarsi("جایزه امروز را گرفته‌ای")),
                  std::string::npos);
    }
    const int paid = Stock();
    // With five buttons, day 6 is (6 - 1) % 5 = 0, the first one, although its day was already
    // claimed in the round before.
    StartOn(installDay.AddDays(6), w);
    ASSERT_TRUE(Shown(w)) << "day 6 opens day 1 again";
    EXPECT_TRUE(w->claimButtons[0]->sceneObject().activeSelf());
    w->claimButtons[0]->onClick.Invoke();
    EXPECT_NE(Stock(), paid);

    ORVEXAPI::SetBool("notification", false);
    w->OnApplicationQuit();
    EXPECT_TRUE(ReminderRecord::Read().empty());
}
