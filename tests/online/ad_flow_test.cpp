// The ad flow on a hand-driven network: what a watched, an abandoned and a substituted video
// pay, the fallbacks, and where the banner shows.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/backend/headless/Harness.h"
#include "engine/scene/SceneManager.h"
#include "online/AdsManager.h"
#include "online/MyKorvelManager.h"
#include "online/PortalSdkStandIn.h"
#include "online/ZANDAR.h"
#include "progress/CoinPacks.h"
#include "progress/DailyPrize.h"
#include "progress/Invitation.h"
#include "progress/ResourcesManager.h"
#include "store/ORVEXAPI.h"
#include "tests/online/FakeAdNetwork.h"
#include "tests/services/AnalyticsLines.h"

namespace {

using harfriz::AdType;
using harfriz::MyKorvelManager;
using harfriz::ResourcesManager;
using harfriz::ZANDAR;
using harfriz_test::Fake;
using harfriz_test::FakeAdNetwork;

// The scene's ad objects, as the scenes make them.
MyKorvelManager* AddAdFlow() {
    engine::SceneObject* o = engine::CreateObject("AdsManager");
    auto* korvel = o->AddComponent<MyKorvelManager>();
    // The ad manager reaches the network side through this pointer, which has to be set before the
    // first request.
    o->AddComponent<harfriz::AdsManager>()->korvel = korvel;
    return korvel;
}

class AdFlow : public ::testing::Test {
  protected:
    engine::Harness h;
    FakeAdNetwork* net = nullptr;
    ResourcesManager* wallet = nullptr;
    MyKorvelManager* korvel = nullptr;

    // The fake network goes in before the ad objects are made and stepped, because they create and
    // load their ads on start-up.
    void SetUp() override {
        auto fake = std::make_unique<FakeAdNetwork>();
        // Ownership passes to the platform two lines down; the plain pointer is kept so that tests
        // can still reach the ads.
        net = fake.get();
        h.engine().platform().ads = std::move(fake);
        harfriz::portal::RegisterStandIn(h.engine().java());
        wallet = h.world().Create("ResourcesManager")->AddComponent<ResourcesManager>();
        h.world().Create("ZANDAR")->AddComponent<ZANDAR>();
        korvel = AddAdFlow();
        h.Step();
        // Starting from zero lets the tests compare the balance directly with the amount paid.
        wallet->coinCount = 0;
    }
    void Show(AdType type, const std::string& reason, int cost) {
        harfriz::AdsManager::instance->ShowAds(type, reason, cost);
    }
    // A video of `type` made ready, asked for, watched to its reward and closed.
    void Watch(AdType type, const std::string& reason, int cost, const std::string& reward, double amount) {
        // A reference and not a copy: the hourly video and the others have slots of their own, and
        // the slot's content changes when an ad closes.
        auto& slot = type == AdType::HourlyRewardedVideo ? korvel->hourlyRewardedAd : korvel->rewardedAd;
        Fake(slot).Fill();
        Show(type, reason, cost);
        // Closing puts a new ad in the slot, so the shown one is held separately and the reward
        // and the close both reach it.
        auto shown = slot;
        Fake(shown).Earn(reward, amount);
        Fake(shown).Close();
    }
    std::vector<std::string> AnalyticsLines() const { return harfriz_test::AnalyticsLines(h.dataDir()); }
};

TEST_F(AdFlow, StartUpMakesTheSlotsInOrderAndLoadsTheLastOfEach) {
    EXPECT_EQ(net->appId, MyKorvelManager::KORVEL_APP_ID);
    // Start-up makes more ads than it keeps. The first interstitial and the first two rewarded
    // videos are never loaded; the slots hold the last ones made, rewarded[2] for ordinary videos
    // and rewarded[3] for the hourly one.
    ASSERT_EQ(net->interstitials.size(), 2u);
    ASSERT_EQ(net->rewarded.size(), 4u);
    EXPECT_FALSE(net->interstitials[0]->loading);
    EXPECT_TRUE(net->interstitials[1]->loading);
    EXPECT_FALSE(net->rewarded[0]->loading || net->rewarded[1]->loading);
    EXPECT_TRUE(net->rewarded[2]->loading && net->rewarded[3]->loading);
    EXPECT_EQ(korvel->rewardedAd, net->rewarded[2]);
    EXPECT_EQ(korvel->hourlyRewardedAd, net->rewarded[3]);
    EXPECT_TRUE(MyKorvelManager::statoraInited);
}

struct VideoCase {
    const char* name;
    std::string rewardType;  // "" = closed before the reward
    double networkAmount;
    int paid;
};

TEST_F(AdFlow, AHintVideoPaysWhatItPromisedOnlyWhenWatchedToTheEnd) {
    // Each request promises 100 coins. A "coins" reward of 10 pays those 100, not 10;
    // "daily_rewarded" pays the network's own 25, not 100; a video closed before its reward pays
    // nothing.
    const VideoCase cases[] = {
        {"watched", "coins", 10, 100},
        {"closed early", "", 0, 0},
        {"daily reward", "daily_rewarded", 25, 25},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        wallet->coinCount = 0;
        Fake(korvel->rewardedAd).Fill();
        Show(AdType::RewardedVideo, "Magnifier", 100);
        // Taken before the close, to compare with the ad that replaces it.
        auto shown = korvel->rewardedAd;
        ASSERT_TRUE(Fake(shown).shown);
        if (!c.rewardType.empty()) Fake(shown).Earn(c.rewardType, c.networkAmount);
        Fake(shown).Close();
        EXPECT_EQ(wallet->coinCount, c.paid);
        EXPECT_NE(korvel->rewardedAd, shown);  // a new video is on its way
        EXPECT_TRUE(korvel->rewardedAd && Fake(korvel->rewardedAd).loading);
        // The request has to be over by now, whether or not it paid.
        EXPECT_FALSE(MyKorvelManager::showAdCalled);
    }
    // Video:Ready three times, Video:Started three times; the two paid closes report what they paid.
    auto lines = AnalyticsLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), harfriz_test::CoinSourceLine(100, "Video", "Korvel")),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), harfriz_test::CoinSourceLine(25, "Video", "Korvel")), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), R"({"event":"design","eventId":"Video:Completed"})"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), R"({"event":"design","eventId":"Video:Started"})"), 3);
}

// Every way coins come in sends one resource event carrying exactly the coins paid.
TEST_F(AdFlow, EveryPayoutReportsTheCoinsItPaid) {
    // Each row brings coins in by a different route. The network's amounts differ from the
    // promised costs on purpose, so an event that carried the wrong one of the two would not add
    // up.
    struct Payout {
        const char* name;
        std::function<void()> pay;
    } payouts[] = {
        {"hint video", [&] { Watch(AdType::RewardedVideo, "Magnifier", 100, "coins", 10); }},
        {"menu video", [&] { Watch(AdType::HourlyRewardedVideo, "Hourly", 40, "hourly_coins", 3); }},
        {"daily rewarded video", [&] { Watch(AdType::RewardedVideo, "Light", 75, "daily_rewarded", 25); }},
        {"interstitial standing in",
         [&] {
             // With just the interstitial ready, the request for the hourly video falls back to
             // it, and the promised 40 coins come when it closes.
             Fake(korvel->interstitial).Fill();
             Show(AdType::HourlyRewardedVideo, "Hourly", 40);
             Fake(korvel->interstitial).Close();
         }},
        {"shop",
         [] {
             harfriz::CreditPurchase({{"coins_500", 90000, 500}}, "coins_500");
         }},
        {"daily gift",
         [] {
             harfriz::daily::PayGift({harfriz::GiftKind::Coin, 30});
         }},
        {"invitation", [] { harfriz::invitation::PayOnce(); }},
    };
    for (const Payout& p : payouts) {
        SCOPED_TRACE(p.name);
        const int before = wallet->coinCount;
        // The file keeps growing through the loop, so the lines already there are skipped and only
        // this payout's events are counted.
        const size_t seen = AnalyticsLines().size();
        p.pay();
        const int paid = wallet->coinCount - before;
        EXPECT_GT(paid, 0);
        const auto lines = AnalyticsLines();
        int events = 0;
        double reported = 0;
        for (size_t i = seen; i < lines.size(); ++i) {
            auto e = nlohmann::json::parse(lines[i]);
            if (e.value("event", "") == "resource" && e.value("currency", "") == "Coin") {
                ++events;
                // Coins spent count as negative, so the sum is the net change that was reported.
                reported += e.value("amount", 0.0) * (e.value("flow", "") == "sink" ? -1 : 1);
            }
        }
        // One event exactly: two events that happen to add up to the right sum would still fail.
        EXPECT_EQ(events, 1);
        EXPECT_EQ(reported, paid);
    }
}

// The portal's "more score" video pays no coins: its reward goes to the bridge.
TEST_F(AdFlow, AMoreScoreVideoIsReportedToThePortal) {
    // The tap on the portal's button comes first, as it does for a player; the video is then
    // played out by hand.
    ZANDAR::p->onWatchAdAndSaveScoreTapped();
    Watch(AdType::RewardedVideo, "get_extra_score", 0, "coins", 10);
    EXPECT_EQ(wallet->coinCount, 0);
    EXPECT_TRUE(h.log().Contains("HandleRewardedAdRewarded event received for 10 coins"));
    // Nobody is logged in, so the bridge is reached and gets as far as this message.
    EXPECT_TRUE(h.log().Contains("saveScoreWithMultiply: user is not login"));
    for (const auto& l : AnalyticsLines()) EXPECT_EQ(l.find("\"resource\""), std::string::npos) << l;
}

TEST_F(AdFlow, MenuVideoWithOnlyAnInterstitialReadyPays40AndTellsThePortalDailyGift) {
    Fake(net->interstitials[1]).Fill();
    Show(AdType::HourlyRewardedVideo, "Hourly", 40);
    ASSERT_TRUE(net->interstitials[1]->shown);
    // While the interstitial is up, this flag marks it as standing in for a video, although the
    // request itself is already over. Closing pays and then lowers the flag, so the next
    // interstitial does not pay by mistake.
    EXPECT_TRUE(MyKorvelManager::shouldEarnRewardByVisitingInterstitial);
    EXPECT_FALSE(MyKorvelManager::showAdCalled);
    net->interstitials[1]->Close();
    EXPECT_EQ(wallet->coinCount, 40);
    EXPECT_TRUE(h.log().Contains("onDisplayInterstitialAsRewarded: daily_gift"));
    // Not logged in to the portal: the single coin is counted and no login is asked for.
    EXPECT_EQ(ZANDAR::coins(), 1);
    EXPECT_EQ(ZANDAR::collectCoins, 1);
    EXPECT_FALSE(harfriz::portal::LoginScreenOpen());
    EXPECT_FALSE(MyKorvelManager::shouldEarnRewardByVisitingInterstitial);
    // The spent interstitial has been replaced by one that is already loading.
    EXPECT_TRUE(korvel->interstitial && Fake(korvel->interstitial).loading);
}

TEST_F(AdFlow, AVideoThatFailsToShowFallsBackToTheInterstitialAndPaysWhenItCloses) {
    // Held apart from the slot, so that both refusals below come from the same video.
    auto video = korvel->rewardedAd;
    Fake(video).Fill();
    Fake(net->interstitials[1]).Fill();
    // A refusal with no request pending changes nothing.
    Fake(video).OnAdFailedToShow.Invoke("internal error");
    EXPECT_FALSE(net->interstitials[1]->shown);
    // Ready, asked for, but refused by the network at show time.
    Show(AdType::RewardedVideo, "Light", 75);
    ASSERT_TRUE(Fake(video).shown);
    // Here the refusal comes after the ad had accepted Show, which the fake's own "not ready"
    // answer does not cover.
    Fake(video).OnAdFailedToShow.Invoke("internal error");
    ASSERT_TRUE(net->interstitials[1]->shown);
    net->interstitials[1]->Close();
    EXPECT_EQ(wallet->coinCount, 75);
    EXPECT_TRUE(h.log().Contains("onDisplayInterstitialAsRewarded: Light"));
}

TEST_F(AdFlow, NothingReadyShowsNothingSaysSoAndNothingPopsUpLater) {
    const size_t before = net->made();
    EXPECT_FALSE(harfriz::AdsManager::instance->ShowAds(AdType::RewardedVideo, "ReArange", 50));
    // The failed request leaves one new ad behind: a fresh video in the slot, already loading for
    // the next try.
    EXPECT_EQ(net->made(), before + 1);
    EXPECT_TRUE(Fake(korvel->rewardedAd).loading);
    EXPECT_FALSE(MyKorvelManager::showAdCalled) << "the request ended with nothing shown";
    // The load fails later, while an interstitial is ready by then: the player, on whatever
    // page now, never asked for it, so it is not shown.
    Fake(korvel->interstitial).Fill();
    Fake(korvel->rewardedAd).Fail();
    EXPECT_FALSE(h.log().Contains("rewarded can not display so display interstitial"));
    EXPECT_FALSE(Fake(korvel->interstitial).shown);
    EXPECT_EQ(wallet->coinCount, 0);
    // A banner is not something that can be asked for here, so the answer is false as well.
    EXPECT_FALSE(harfriz::AdsManager::instance->ShowAds(AdType::Banner, "", 0));
}

TEST_F(AdFlow, ABannerRequestDoesNothingAtAll) {
    // A marker in the shared cost: the request below passes 100, so a 7 afterwards shows that it
    // stored nothing.
    MyKorvelManager::visitAdReasonCost = 7;
    const size_t before = net->made();
    Show(AdType::Banner, "Magnifier", 100);
    EXPECT_EQ(net->made(), before);
    EXPECT_EQ(MyKorvelManager::visitAdReasonCost, 7);
    EXPECT_EQ(korvel->visitAdReason, "");
    EXPECT_EQ(wallet->coinCount, 0);
}

TEST(AdBanner, ShowsOnlyInTheSceneOfBuildIndexTwo) {
    engine::Harness h;
    auto fake = std::make_unique<FakeAdNetwork>();
    FakeAdNetwork* net = fake.get();
    h.engine().platform().ads = std::move(fake);
    // The order of registration gives the build index: "Zero" is 0 and "Two" is 2. "Zero" is never
    // loaded and is there to make the numbers fit.
    for (const char* name : {"Zero", "One", "Two", "Three"})
        engine::SceneManager::Register(name, [] { AddAdFlow(); });
    const std::pair<const char*, bool> cases[] = {{"One", false}, {"Two", true}, {"Three", false}};
    for (auto [scene, visible] : cases) {
        h.LoadScene(scene);
        h.Step();
        // The next line reads the last banner, so the list must not be empty.
        ASSERT_FALSE(net->banners.empty());
        // The newest banner belongs to the latest scene that made one. "Three" comes after "Two",
        // so a banner left visible there would be noticed.
        EXPECT_EQ(net->banners.back()->visible(), visible) << scene;
    }
}

}  // namespace
