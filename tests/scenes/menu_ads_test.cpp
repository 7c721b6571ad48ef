// The menu's video button in the assembled menu scene, on a hand-driven ad network.
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "online/MyKorvelManager.h"
#include "online/ZANDAR.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"
#include "tests/online/FakeAdNetwork.h"

namespace {

using harfriz::MyKorvelManager;

TEST(MenuAds, TheVideoButtonWithOnlyAnInterstitialReadyPays40AndTellsThePortalDailyGift) {
    engine::Harness h;
    auto fake = std::make_unique<harfriz_test::FakeAdNetwork>();
    harfriz_test::FakeAdNetwork* net = fake.get();
    h.engine().platform().ads = std::move(fake);
    harfriz::ORVEXAPI::SetBool("TutorialEnded", true);
    harfriz::RegisterScenes();
    h.LoadScene("Menu");
    h.Step();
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

}  // namespace
