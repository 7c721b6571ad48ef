// The ad flow on a hand-driven network: what a watched, an abandoned and a substituted video
// pay, the fallbacks, and where the banner shows.
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/scene/SceneManager.h"
#include "online/AdsManager.h"
#include "online/MyKorvelManager.h"
#include "online/PortalSdkStandIn.h"
#include "online/ZANDAR.h"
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
    o->AddComponent<harfriz::AdsManager>()->korvel = korvel;
    return korvel;
}

class AdFlow : public ::testing::Test {
  protected:
    engine::Harness h;
    FakeAdNetwork* net = nullptr;
    ResourcesManager* wallet = nullptr;
    MyKorvelManager* korvel = nullptr;

    void SetUp() override {
        MyKorvelManager::ResetForTests();
        ZANDAR::ResetForTests();
        auto fake = std::make_unique<FakeAdNetwork>();
        net = fake.get();
        h.engine().platform().ads = std::move(fake);
        harfriz::portal::RegisterStandIn(h.engine().java());
        wallet = h.world().Create("ResourcesManager")->AddComponent<ResourcesManager>();
        h.world().Create("ZANDAR")->AddComponent<ZANDAR>();
        korvel = AddAdFlow();
        h.Step();
        wallet->coinCount = 0;
    }
    void TearDown() override {
        MyKorvelManager::ResetForTests();
        ZANDAR::ResetForTests();
    }
    void Show(AdType type, const std::string& reason, int cost) {
        harfriz::AdsManager::instance->ShowAds(type, reason, cost);
    }
    std::vector<std::string> AnalyticsLines() const { return harfriz_test::AnalyticsLines(h.dataDir()); }
};

TEST_F(AdFlow, StartUpMakesTheSlotsInOrderAndLoadsTheLastOfEach) {
    EXPECT_EQ(net->appId, MyKorvelManager::KORVEL_APP_ID);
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
        auto shown = korvel->rewardedAd;
        ASSERT_TRUE(Fake(shown).shown);
        if (!c.rewardType.empty()) Fake(shown).Earn(c.rewardType, c.networkAmount);
        Fake(shown).Close();
        EXPECT_EQ(wallet->coinCount, c.paid);
        EXPECT_NE(korvel->rewardedAd, shown);  // a new video is on its way
        EXPECT_TRUE(korvel->rewardedAd && Fake(korvel->rewardedAd).loading);
        EXPECT_FALSE(MyKorvelManager::showAdCalled);
    }
    // Video:Ready three times, Video:Started three times; the two paid closes report.
    const std::string paid = harfriz_test::CoinSourceLine(50, "Video", "Korvel");
    auto lines = AnalyticsLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), paid), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), R"({"event":"design","eventId":"Video:Completed"})"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), R"({"event":"design","eventId":"Video:Started"})"), 3);
}

TEST_F(AdFlow, MenuVideoWithOnlyAnInterstitialReadyPays40AndTellsThePortalDailyGift) {
    Fake(net->interstitials[1]).Fill();
    Show(AdType::HourlyRewardedVideo, "Hourly", 40);
    ASSERT_TRUE(net->interstitials[1]->shown);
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
    EXPECT_TRUE(korvel->interstitial && Fake(korvel->interstitial).loading);
}

TEST_F(AdFlow, AVideoThatFailsToShowFallsBackToTheInterstitialAndPaysWhenItCloses) {
    auto video = korvel->rewardedAd;
    Fake(video).Fill();
    Fake(net->interstitials[1]).Fill();
    // A refusal with no request pending changes nothing.
    Fake(video).OnAdFailedToShow.Invoke("internal error");
    EXPECT_FALSE(net->interstitials[1]->shown);
    // Ready, asked for, but refused by the network at show time.
    Show(AdType::RewardedVideo, "Light", 75);
    ASSERT_TRUE(Fake(video).shown);
    Fake(video).OnAdFailedToShow.Invoke("internal error");
    ASSERT_TRUE(net->interstitials[1]->shown);
    net->interstitials[1]->Close();
    EXPECT_EQ(wallet->coinCount, 75);
    EXPECT_TRUE(h.log().Contains("onDisplayInterstitialAsRewarded: Light"));
}

TEST_F(AdFlow, NothingReadyShowsNothingAndLoadsAgain) {
    const size_t before = net->made();
    Show(AdType::RewardedVideo, "ReArange", 50);
    EXPECT_EQ(net->made(), before + 1);
    EXPECT_TRUE(Fake(korvel->rewardedAd).loading);
    Fake(korvel->rewardedAd).Fail();
    // Still pending: the interstitial is asked for instead, with the same promise.
    EXPECT_TRUE(h.log().Contains("rewarded can not display so display interstitial"));
    EXPECT_EQ(MyKorvelManager::visitAdReasonCost, 50);
    EXPECT_EQ(wallet->coinCount, 0);
}

TEST_F(AdFlow, ABannerRequestDoesNothingAtAll) {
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
    MyKorvelManager::ResetForTests();
    auto fake = std::make_unique<FakeAdNetwork>();
    FakeAdNetwork* net = fake.get();
    h.engine().platform().ads = std::move(fake);
    for (const char* name : {"Zero", "One", "Two", "Three"})
        engine::SceneManager::Register(name, [] { AddAdFlow(); });
    const std::pair<const char*, bool> cases[] = {{"One", false}, {"Two", true}, {"Three", false}};
    for (auto [scene, visible] : cases) {
        h.LoadScene(scene);
        h.Step();
        ASSERT_FALSE(net->banners.empty());
        EXPECT_EQ(net->banners.back()->visible(), visible) << scene;
    }
    MyKorvelManager::ResetForTests();
}

}  // namespace
