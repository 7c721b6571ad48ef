// The menu's video button in the assembled menu scene, on a hand-driven ad network.
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "menus/ShopWindow.h"
#include "menus/Toast.h"
#include "online/MyKorvelManager.h"
#include "online/ZANDAR.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"
#include "tests/online/FakeAdNetwork.h"
#include "text/Strings.h"

namespace {

using harfriz::MyKorvelManager;

// The menu scene on a hand-driven ad network, past the tutorial.
harfriz_test::FakeAdNetwork* OpenMenuWithFakeAds(engine::Harness& h) {
    auto fake = std::make_unique<harfriz_test::FakeAdNetwork>();
    harfriz_test::FakeAdNetwork* net = fake.get();
    h.engine().platform().ads = std::move(fake);
    harfriz::ORVEXAPI::SetBool("TutorialEnded", true);
    harfriz::RegisterScenes();
    h.LoadScene("Menu");
    h.Step();
    return net;
}

TEST(MenuAds, TheVideoButtonWithOnlyAnInterstitialReadyPays40AndTellsThePortalDailyGift) {
    engine::Harness h;
    harfriz_test::FakeAdNetwork* net = OpenMenuWithFakeAds(h);
    ASSERT_FALSE(net->banners.empty());
    EXPECT_FALSE(net->banners.back()->visible());  // the menu hides the banner

    const int before = harfriz::ORVEXAPI::GetInt("CoinCount", 0);
    auto interstitial = net->interstitials.back();
    interstitial->Fill();
    EXPECT_TRUE(h.log().Contains("test method test method"));  // the video indicator
    engine::SceneObject* button = engine::FindObject("VideoButton");
    ASSERT_TRUE(button);
    button->GetComponent<engine::ui::Button>()->Click();
    ASSERT_TRUE(interstitial->shown);
    interstitial->Close();
    EXPECT_EQ(harfriz::ORVEXAPI::GetInt("CoinCount", 0), before + 40);
    EXPECT_TRUE(h.log().Contains("onDisplayInterstitialAsRewarded: daily_gift"));
}

// With nothing loaded the video and shop buttons say so, and a load that ends later shows
// nothing over the page the player is on by then.
TEST(MenuAds, TheVideoAndShopButtonsSayWhenNoVideoIsReadyAndNothingPopsUpLater) {
    engine::Harness h;
    harfriz_test::FakeAdNetwork* net = OpenMenuWithFakeAds(h);
    for (const char* name : {"VideoButton", "ShopButton"}) {
        SCOPED_TRACE(name);
        engine::FindObject(name)->GetComponent<engine::ui::Button>()->Click();
        h.Step();
        auto* toasts = engine::FindObject("Toast");
        ASSERT_TRUE(toasts) << "a toast says there is no video";
        EXPECT_EQ(toasts->GetComponent<harfriz::Toast>()->text(), harfriz::Strings::Get("ads.noVideo"));
        h.RunFor(3);
    }
    net->interstitials.back()->Fill();
    for (auto& r : net->rewarded)
        if (r->loading) r->Fail();
    h.Step();
    for (auto& ad : net->interstitials) EXPECT_FALSE(ad->shown);
}

}  // namespace
