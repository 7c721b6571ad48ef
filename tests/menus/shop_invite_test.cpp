/*
 * Checks the invitation window, the shop, the mail link and the reminder plugin on a headless
 * engine. The fixture puts a canvas, a dialogue template, a wallet and the Java plugin in place; a
 * test then builds the window it needs, steps the harness once and calls the window's methods
 * directly. Results are read from what those calls leave behind: the wallet's balance, the
 * analytics file, the log, the clipboard, the opened URLs and the raised dialogs. A restart drops
 * the scene but keeps stored data, so the first test runs the set-up a second time by hand.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/InviteWindow.h"
#include "menus/KestrelPlugin.h"
#include "menus/MenuStyle.h"
#include "menus/ShopWindow.h"
#include "menus/Toast.h"
#include "online/AdsManager.h"
#include "online/MyKorvelManager.h"
#include "presentation/Farsi.h"
#include "progress/LocalNotificationManager.h"
#include "progress/ReminderRecord.h"
#include "progress/ResourcesManager.h"
#include "store/ORVEXAPI.h"
#include "tests/core/LogLines.h"
#include "text/Strings.h"

using namespace harfriz;

namespace {

class ShopInviteTest : public ::testing::Test {
  protected:
    engine::Harness h;
    engine::ui::Canvas* canvas = nullptr;
    ResourcesManager* wallet = nullptr;

    // The dialogue template has to exist before a reward raises its dialog. Everything a window
    // relies on is made here, because the first test calls this again after its restart.
    void SetUp() override {
        canvas = menus::MakeCanvas("Canvas", 0);
        DialogueWindow::MakeDialoguePrefab()->Instantiate(&canvas->transform());
        wallet = engine::CreateObject("ResourcesManager")->AddComponent<ResourcesManager>();
        RegisterKestrelPlugin(h.engine().java());
        h.Step();
    }
    // The analytics lines sent so far.
    static std::string Analytics() {
        // A missing file reads as empty text, so a search finds nothing instead of failing on the
        // read.
        auto f = engine::Paths::DataFolder() / engine::JsonLinesAnalytics::kFileName;
        return std::filesystem::exists(f) ? engine::ReadFileToString(f) : "";
    }
    static std::string ToastText() {
        engine::SceneObject* t = engine::FindObject("Toast");
        return t ? t->GetComponent<Toast>()->text() : "";
    }
    // The dialogs raised so far (the hidden template is not one).
    std::vector<DialogueWindow*> Dialogs() {
        std::vector<DialogueWindow*> out;
        for (auto* d : canvas->sceneObject().GetComponentsInChildren<DialogueWindow>(true))
            if (d != DialogueWindow::instance.get()) out.push_back(d);
        return out;
    }
};

}  // namespace

TEST_F(ShopInviteTest, TheFirstShareOfAnyKindPaysOnceWithItsDialog) {
    InviteWindow* w = InviteWindow::Build(&canvas->transform());
    h.Step();
    w->Show();
    EXPECT_TRUE(w->GetComponent<engine::Animator>()->GetBool("show"));
    // The caption is compared whole: Persian digits for 300, the plus sign and the four trailing
    // spaces.
    EXPECT_EQ(w->addCoinText->text(), "+۳۰۰    ");

    // The balance is noted first, so the checks measure the gain of 300 whatever the wallet starts
    // with.
    const int coins = wallet->coinCount;
    w->Sms();
    EXPECT_TRUE(harfriz_test::HasLine(h.log(), engine::LogLevel::Info, "sms"));
    EXPECT_EQ(wallet->coinCount, coins + 300);
    EXPECT_EQ(h.backend().clipboard(), Strings::Get("invite.shareText"));
    EXPECT_NE(h.backend().clipboard().find("حرف‌ریز"), std::string::npos)
        << "the invitation names the game";
    EXPECT_EQ(ToastText(), Strings::Get("invite.copied"));
    // This is matched as raw text, so the order of the fields counts as well as their values.
    EXPECT_NE(Analytics().find(R"("currency":"Coin","amount":300,"itemType":"IAP","itemId":"INVITE")"),
              std::string::npos)
        << Analytics();
    // The default passed is false, so a key that was never stored fails the check.
    EXPECT_TRUE(ORVEXAPI::GetBool("collectInvite", false));
    auto dialogs = Dialogs();
    // The checks below index the first dialog, so the test has to stop here when there is none.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->descText->text(), Farsi::ToFarsi("۳۰۰ سکه برای دعوت از دوستانت گرفتی."));
    EXPECT_EQ(dialogs[0]->titleText->text(), Farsi::ToFarsi("هدیه"));
    // The Persian message wraps from its start: the top line holds the sentence's first words,
    // so the lines, bottom first, make up the shaped line.
    std::vector<engine::ui::TextLine> lines = dialogs[0]->descText->Layout().lines;
    EXPECT_GT(lines.size(), 1u);
    std::string read;
    // Joins the lines from last to first with one space between them: lines "c d" and "a b" read
    // as "a b c d".
    for (auto l = lines.rbegin(); l != lines.rend(); ++l) read += (read.empty() ? "" : " ") + l->text;
    EXPECT_EQ(read, dialogs[0]->descText->text());
    EXPECT_TRUE(dialogs[0]->button1->sceneObject().activeSelf());
    EXPECT_EQ(dialogs[0]->button1_txt->text(), Farsi::ToFarsi("تأیید"));
    EXPECT_FALSE(dialogs[0]->button2->sceneObject().activeSelf());

    // Sms comes round a second time here and the other two for the first time; none of the three
    // may add to the 300 already paid.
    for (void (InviteWindow::*share)() : {&InviteWindow::Email, &InviteWindow::Sms, &InviteWindow::More}) {
        (w->*share)();
        EXPECT_EQ(wallet->coinCount, coins + 300);
    }
    EXPECT_EQ(Dialogs().size(), 1u);
    // Four shares have been made by now and one URL was opened; the prefix check below shows that
    // it is the mail.
    ASSERT_EQ(h.backend().openedUrls().size(), 1u);
    const std::string& mail = h.backend().openedUrls()[0];
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // starts-with test.
    EXPECT_EQ(mail.rfind("mailto:?body=", 0), 0u) << mail;
    // The name is UTF-8 with each byte percent-encoded; %E2%80%8C in the middle is the zero-width
    // non-joiner between its two halves.
    EXPECT_NE(mail.find("%D8%AD%D8%B1%D9%81%E2%80%8C%D8%B1%DB%8C%D8%B2"), std::string::npos)
        << "the game's name, encoded";
    // Runs a tenth of a second past the toast's time, so the check does not fall on the very frame
    // where it ends.
    h.RunFor(Toast::kSeconds + 0.1f);
    EXPECT_EQ(engine::FindObject("Toast"), nullptr) << "the toast goes by itself";

    // Also after a restart: the reward belongs to the installation.
    h.Restart();
    // The canvas and wallet pointers belong to the run before the restart and must be replaced
    // before they are used again.
    SetUp();
    w = InviteWindow::Build(&canvas->transform());
    h.Step();
    w->More();
    // One comparison covers two things: the earlier 300 survived the restart, and More added
    // nothing to it.
    EXPECT_EQ(wallet->coinCount, coins + 300);
}

TEST_F(ShopInviteTest, APurchaseCreditsTheFirstPackWithItsSkuAndIgnoresUnknownOnes) {
    ShopWindow* shop = ShopWindow::Build(&canvas->transform());
    h.Step();
    EXPECT_EQ(ShopWindow::instance.get(), shop);
    // Two entries share the sku "small". The first, 100 coins for 10000, has to win over the later
    // 999 coins for 90000.
    shop->items = {{"small", 10000, 100}, {"big", 50000, 700}, {"small", 90000, 999}};
    const int coins = wallet->coinCount;
    shop->PurchasedSuccessful("small", "token");
    EXPECT_EQ(wallet->coinCount, coins + 100);
    // Neither an unknown sku nor an empty one matches an item, so the balance stays at 100 above
    // the start.
    shop->PurchasedSuccessful("nothing", "token");
    shop->PurchasedSuccessful("", "");
    EXPECT_EQ(wallet->coinCount, coins + 100);
    shop->PurchasedSuccessful("big", "");
    // 100 from the small pack and 700 from the big one make 800; the empty token does not hold
    // back the credit.
    EXPECT_EQ(wallet->coinCount, coins + 800);
    const std::string sent = Analytics();
    // One purchase leaves two records: the coins gained, filed under the sku, and below it the
    // price paid in IRR.
    EXPECT_NE(
        sent.find(R"("flow":"source","currency":"Coin","amount":100,"itemType":"IAP","itemId":"small")"),
        std::string::npos)
        << sent;
    EXPECT_NE(
        sent.find(
            R"("currency":"IRR","amount":10000,"itemType":"CoinPack","itemId":"small","cartType":"Shop")"),
        std::string::npos)
        << sent;
    EXPECT_EQ(sent.find("90000"), std::string::npos) << "the second entry of an sku is never used";
}

TEST_F(ShopInviteTest, TheShopButtonAsksForTheHourlyVideoWorthTenCoins) {
    engine::SceneObject* ads = engine::CreateObject("AdsManager");
    auto* korvel = ads->AddComponent<MyKorvelManager>();
    // The ad manager gets its partner before the first step, so it is complete by the time the
    // shop asks it for a video.
    ads->AddComponent<AdsManager>()->korvel = korvel;
    ShopWindow* shop = ShopWindow::Build(&canvas->transform());
    h.Step();
    // Showing the window is enough to place the request; no button is clicked. The checks read
    // what the request left in the manager, not whether a video plays.
    shop->Show();
    EXPECT_EQ(korvel->currentAdType, AdType::HourlyRewardedVideo);
    EXPECT_EQ(korvel->visitAdReason, "");
    EXPECT_EQ(MyKorvelManager::visitAdReasonCost, 10);
}

TEST(MailtoLinkTest, TheTextCannotAddRecipientsOrHeaders) {
    // Left raw, the ampersand, equals sign and question mark could start further mail fields. They
    // become %26, %3D and %3F, the space becomes %20, and letters and the dot stay as they are.
    EXPECT_EQ(MailtoLink("a b&cc=x@y.z?subject=1"), "mailto:?body=a%20b%26cc%3Dx%40y.z%3Fsubject%3D1");
    // Text outside ASCII is encoded byte by byte from UTF-8, and the line break is kept as %0A
    // instead of being dropped.
    EXPECT_EQ(MailtoLink("بیا\n"), "mailto:?body=%D8%A8%DB%8C%D8%A7%0A");
}

TEST_F(ShopInviteTest, ThePluginStandInPlansAndCancelsRemindersInTheRecord) {
    auto& java = h.engine().java();
    auto plugin = java.New(LocalNotificationManager::kPluginClass);
    // The arguments are the delay in seconds (86400 is one day), the title, the message and the
    // code by which the reminder is cancelled later.
    engine::java::Bridge::Call(plugin, "ShowNotifInTime", {86400LL, "title", "message", 7});
    auto planned = ReminderRecord::Read();
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].code, 7);
    EXPECT_EQ(planned[0].afterSeconds, 86400);
    EXPECT_EQ(planned[0].title, "title");
    // A second plugin object cancels what the first one planned, so the plan has to live in the
    // shared record and not in the object.
    engine::java::Bridge::Call(java.New(LocalNotificationManager::kPluginClass), "CancelNotif", {7});
    EXPECT_TRUE(ReminderRecord::Read().empty());
    // ShareSMS called without arguments reaches the caller as a C++ exception.
    EXPECT_THROW(engine::java::Bridge::Call(plugin, "ShareSMS", {}), engine::java::JavaError);
}
