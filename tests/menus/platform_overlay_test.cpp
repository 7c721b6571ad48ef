// The overlay of the desktop's stand-in services: the full-screen ad with its countdown and
// close button, the banner strip, and the portal's login screen.
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/PlatformOverlay.h"
#include "online/MyKorvelManager.h"
#include "online/PortalSdkStandIn.h"
#include "presentation/Farsi.h"
#include "tests/services/PumpUntil.h"

namespace {

using harfriz::menus::PlatformOverlay;

class Overlay : public ::testing::Test {
  protected:
    // With no load delay and a two-second video, the ad test stays short and the countdown text
    // has a known first value. Settings are shared by the whole process, so TearDown resets them
    // for the next test.
    void SetUp() override {
        engine::Settings::Set("ads.loadDelay", "0");
        engine::Settings::Set("ads.videoSeconds", "2");
    }
    void TearDown() override { engine::Settings::Reset(); }
    engine::Harness h;
};

TEST_F(Overlay, AVideoCountsDownAndItsCloseButtonEndsIt) {
    PlatformOverlay& o = harfriz::menus::EnsurePlatformOverlay();
    EXPECT_EQ(&harfriz::menus::EnsurePlatformOverlay(), &o);  // one for the run
    // Set before the ad is shown, because the overlay takes the amount in its promise from here:
    // 25 appears as "۲۵ سکه".
    harfriz::MyKorvelManager::visitAdReasonCost = 25;         // the promise of the request
    auto ad = h.engine().ads().NewRewarded("unit");
    bool rewarded = false, closed = false;
    ad->OnUserEarnedReward.AddListener([&](engine::ads::Reward) { rewarded = true; });
    ad->OnAdClosed.AddListener([&] { closed = true; });
    ad->Load();
    // Loading completes while the engine runs, even without a delay, so the harness is pumped
    // until the ad reports itself ready.
    ASSERT_TRUE(harfriz_test::PumpUntil(h, [&] { return ad->IsLoaded(); }));
    ad->Show();
    h.Step();
    EXPECT_TRUE(o.adScreen->activeSelf());
    EXPECT_EQ(o.adCountdown->text(), harfriz::Farsi::ToFarsi("جایزه تا ۲ ثانیه دیگر"));
    EXPECT_EQ(o.adPays->text(), harfriz::Farsi::ToFarsi("این ویدیو را تا آخر ببین و ۲۵ سکه بگیر!"))
        << "what it pays, from the start";
    // Just over the video's two seconds. The reward comes when the countdown ends, before the ad
    // is closed; the close event is checked after the click.
    h.RunFor(2.1f);
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(o.adCountdown->text(), harfriz::Farsi::ToFarsi("جایزه را گرفتی؛ آگهی را ببند"));
    o.adClose->Click();
    h.Step();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(o.adScreen->activeSelf());
}

TEST_F(Overlay, TheBannerStripFollowsTheBannerAndTheLoginScreenTheRequest) {
    PlatformOverlay& o = harfriz::menus::EnsurePlatformOverlay();
    auto banner = h.engine().ads().NewBanner("b", engine::ads::BannerPosition::Top);
    // By default the desktop has no banner: it never fills and the strip stays away.
    banner->Load();
    // A wait gives the banner time to appear, so its absence is not merely a matter of looking too
    // early.
    h.RunFor(1.5f);
    EXPECT_FALSE(banner->visible());
    EXPECT_FALSE(o.banner->activeSelf());

    engine::Settings::Set("ads.banner", "true");
    // The same banner is loaded again after the setting changed, and this time the strip appears.
    banner->Load();
    ASSERT_TRUE(harfriz_test::PumpUntil(h, [&] { return o.banner->activeSelf(); }));
    banner->Hide();
    h.Step();
    EXPECT_FALSE(o.banner->activeSelf());

    harfriz::portal::RegisterStandIn(h.engine().java());
    engine::java::ObjectRef sdk = h.engine().java().New("tr.com.mirabex.zandarcore.HandleJobs");
    engine::java::Bridge::Call(sdk, "openLoginScreen", {engine::java::Value("context"), "plume"});
    h.Step();
    EXPECT_TRUE(o.loginScreen->activeSelf());
    o.loginCancel->Click();
    h.Step();
    EXPECT_FALSE(o.loginScreen->activeSelf());
    // Cancelling closes the screen and must not leave a stored login behind.
    EXPECT_FALSE(harfriz::portal::StoredLoggedIn());
}

}  // namespace
