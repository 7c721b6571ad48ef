// The portal bridge against a scripted portal SDK: region images, the login rule, gifts,
// the login result and the companion app; and the desktop's own portal stand-in.
#include "online/ZANDAR.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "online/PortalSdkStandIn.h"
#include "tests/core/LogLines.h"
#include "tests/online/ScriptedPortal.h"

namespace {

namespace java = engine::java;
using harfriz::ZANDAR;
using harfriz_test::ScriptedPortal;

// Holds the engine, the scripted portal and the bridge. SetUp only registers the portal; a test
// calls Make itself, so it can first change the portal's config, settings or registration.
class Zandar : public ::testing::Test {
  protected:
    engine::Harness h;
    ScriptedPortal portal;
    ZANDAR* z = nullptr;

    void SetUp() override { portal.Register(h.engine().java()); }
    void TearDown() override { engine::Settings::Reset(); }
    // Puts the image and the button on one object, because Sprite finds the image through the
    // button's object.
    engine::ui::Button* ImageButton(const char* name) {
        engine::SceneObject* o = h.world().Create(name);
        o->AddComponent<engine::ui::Image>();
        return o->AddComponent<engine::ui::Button>();
    }
    // The bridge with its buttons and panels, started.
    void Make() {
        z = h.world().Create("ZANDAR")->AddComponent<ZANDAR>();
        z->btnGetCoin = ImageButton("GetCoin");
        z->btnVisitAd = ImageButton("VisitAd");
        z->btnRetry = ImageButton("Retry");
        z->btnHelp = ImageButton("Help");
        z->btnLoginApp = ImageButton("Login");
        z->helpPanel = h.world().Create("HelpPanel");
        z->helpPanel->AddComponent<engine::ui::Image>();
        z->installZandarPanel = h.world().Create("InstallPanel");
        z->installZandarPanel->SetActive(false);
        // The step starts the bridge, which reads the portal config and dresses the buttons, so
        // every field has to be assigned before it.
        h.Step();
    }
    static std::string Sprite(engine::Component* c) {
        return c->sceneObject().GetComponent<engine::ui::Image>()->sprite();
    }
};

TEST_F(Zandar, TheTimeZoneChoosesPersianOrEnglishImages) {
    // The full names are listed because they do not differ by suffix alone: the help panel is
    // help_panel_fa in one set and panel_help_en in the other.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Asia/Tehran",
         {"btngetcoin_fa-min", "btngetmorescore_fa-min", "savescoreandexit_fa-min", "btn_help_fa",
          "btn_login_fa", "help_panel_fa"}},
        {"Asia/Dubai",
         {"btngetcoin_en-min", "btngetmorescore_en-min", "savescoreandexit_en-min", "btn_help_en",
          "btn_login_en", "panel_help_en"}},
    };
    // One bridge serves both zones, so the second pass also proves that images already set are
    // replaced.
    Make();
    for (const auto& [zone, images] : cases) {
        SCOPED_TRACE(zone);
        // Changing the config has no effect until InitializeZandarSDK reads it again. For
        // Asia/Tehran the text becomes {"timeZone":"Asia/Tehran"}.
        portal.config = std::string(R"({"timeZone":")") + zone + R"("})";
        z->InitializeZandarSDK();
        std::vector<std::string> got;
        for (engine::Component* c : std::initializer_list<engine::Component*>{
                 z->btnGetCoin.get(), z->btnVisitAd.get(), z->btnRetry.get(), z->btnHelp.get(),
                 z->btnLoginApp.get()})
            got.push_back(Sprite(c));
        // The help panel is a plain object, not a component, so it is read apart from the buttons
        // and comes last, as in the expected lists.
        got.push_back(z->helpPanel->GetComponent<engine::ui::Image>()->sprite());
        std::vector<std::string> want;
        for (const std::string& name : images) want.push_back("art/zandar/" + name + ".svg");
        EXPECT_EQ(got, want);
        // The config above has no usingVPN entry, so this is the value a missing one gets.
        EXPECT_EQ(ZANDAR::zandarConfig->usingVPN, "false");
    }
    EXPECT_FALSE(h.log().Contains("ZandarLog: Error init sdk"));
}

TEST_F(Zandar, OnlyTheExactTextTrueCountsAsLoggedIn) {
    // Upper case is used on purpose: the value is text, and a comparison that ignored case would
    // wrongly log the player in.
    portal.config = R"({"isUserLoggedIn":"TRUE","timeZone":"Asia/Tehran"})";
    Make();
    EXPECT_FALSE(ZANDAR::LoggedIn());
    EXPECT_TRUE(z->btnLoginApp->sceneObject().activeSelf());
    // Without a login the save is not carried out; it logs the reason and opens the portal's login
    // once.
    z->saveScoreWithMultiply();
    EXPECT_TRUE(h.log().Contains("saveScoreWithMultiply: user is not login"));
    EXPECT_EQ(portal.logins(), 1);

    portal.config = R"({"isUserLoggedIn":"true"})";
    z->InitializeZandarSDK();
    EXPECT_TRUE(ZANDAR::LoggedIn());
    EXPECT_FALSE(z->btnLoginApp->sceneObject().activeSelf());
}

// Follows one gift below the login limit and two above it. The single coin is added locally, 5 + 1
// = 6, with no login request. Two coins while logged out ask for a login, and three coins once
// logged in go to the portal as addCoins.
TEST_F(Zandar, AOneCoinGiftNeverAsksForALoginTwoCoinsDo) {
    Make();
    EXPECT_EQ(ZANDAR::coins(), 5);
    z->onDisplayInterstitialAsRewarded("daily_gift");
    EXPECT_EQ(ZANDAR::coins(), 6);
    EXPECT_EQ(ZANDAR::collectCoins, 1);
    EXPECT_EQ(portal.logins(), 0);
    z->GetDailyGift(2);
    EXPECT_EQ(portal.logins(), 1);

    // The login state comes from the config, so it must be read again before the next gift.
    portal.config = R"({"isUserLoggedIn":"true"})";
    z->InitializeZandarSDK();
    z->GetDailyGift(3);
    EXPECT_EQ(portal.calls.back(), "addCoins 3");
}

TEST_F(Zandar, TheLoginResultResumesTheSavedActionAndReloadsTheScene) {
    int builds = 0;
    // The builder counts its runs, so builds tells how often the scene has been loaded: 1 after
    // LoadScene, 2 after the reload.
    engine::SceneManager::Register("Portal", [&] {
        ++builds;
        h.world().Create("ZANDAR")->AddComponent<ZANDAR>();
    });
    h.LoadScene("Portal");
    ASSERT_EQ(builds, 1);
    ZANDAR* bridge = ZANDAR::p.get();
    bridge->onSaveScoreTapped();
    EXPECT_EQ(portal.logins(), 1);
    bridge->getLoginStatus("success");
    EXPECT_TRUE(h.log().Contains("response is: success"));
    EXPECT_TRUE(h.log().Contains("todoAfterLogin is: onSaveScoreTapped"));
    EXPECT_TRUE(ZANDAR::LoggedIn());
    // The reload is checked after a step. It replaces the scene's objects, so from here the bridge
    // is reached through ZANDAR::p and not the old pointer.
    h.Step();
    EXPECT_EQ(builds, 2);
    // Resumed once: a later login result does not replay it.
    EXPECT_EQ(ZANDAR::todoAfterLogin, "");
    ZANDAR::p->getLoginStatus("success");
    EXPECT_TRUE(h.log().Contains("testrdrg"));
    h.Step();
    EXPECT_EQ(builds, 2);
}

TEST_F(Zandar, TheCompanionAppOutsideTehranOffersTheInstallPanel) {
    // installZandar joins this prefix and the companion's package name to form the page it opens.
    engine::Settings::Set("store.pagePrefix", "https://store.example/app/");
    Make();  // Europe/Berlin
    // With the app not installed, the panel comes first and no page opens until installZandar is
    // called, which also hides the panel again.
    z->showInstallPanel();
    EXPECT_TRUE(z->installZandarPanel->activeSelf());
    EXPECT_FALSE(h.log().Contains("OpenURL"));
    z->installZandar();
    EXPECT_TRUE(h.log().Contains("OpenURL https://store.example/app/com.mirabex.vostrel"));
    EXPECT_FALSE(z->installZandarPanel->activeSelf());

    // The OpenURL line from the first half would otherwise make the last check fail.
    h.log().Clear();
    // Once the package counts as installed, the same call starts the app directly.
    engine::Settings::Set("android.installedPackages", "com.mirabex.vostrel");
    z->showInstallPanel();
    EXPECT_TRUE(h.log().Contains("android: startActivity com.mirabex.vostrel"));
    EXPECT_FALSE(h.log().Contains("OpenURL"));
}

TEST_F(Zandar, AMissingSdkIsLoggedAndLeavesThePlayerLoggedOut) {
    // SetUp has already registered the portal, so it is taken out before Make starts the bridge
    // and looks for the class.
    h.engine().java().Unregister(ZANDAR::packageName);
    Make();
    EXPECT_TRUE(h.log().Contains("ZandarLog: Error init sdk: java.lang.ClassNotFoundException"));
    // The config stays empty after the failed start, so code that reads it has to check for a
    // value first.
    EXPECT_FALSE(ZANDAR::zandarConfig.Get().has_value());
    z->decreaseOrIncreaseAndSaveCoins(1, "daily_gift");  // no crash, no login for one coin
}

TEST_F(Zandar, AVideoThatCannotShowIsLogged) {
    Make();
    z->failedToShowRewardedVideo();
    EXPECT_TRUE(harfriz_test::HasLine(h.log(), engine::LogLevel::Info, "ZandarLog: video amade nis"));
}

TEST(PortalStandIn, LoginThroughTheOverlayReachesTheBridgeAndIsKept) {
    engine::Harness h;
    engine::Settings::Set("portal.timeZone", "Asia/Tehran");
    harfriz::portal::RegisterStandIn(h.engine().java());
    ZANDAR* z = h.world().Create("ZANDAR")->AddComponent<ZANDAR>();
    h.Step();
    // Stops the test before the config is dereferenced if initialisation left it empty.
    ASSERT_TRUE(ZANDAR::zandarConfig.Get().has_value());
    EXPECT_EQ(ZANDAR::zandarConfig->timeZone, "Asia/Tehran");
    EXPECT_FALSE(ZANDAR::LoggedIn());

    z->GetDailyGift(5);  // not logged in: asks for the login screen
    ASSERT_TRUE(harfriz::portal::LoginScreenOpen());
    harfriz::portal::AnswerLogin(true);
    EXPECT_FALSE(h.log().Contains("response is:"));  // answered on a later frame
    h.Step();
    EXPECT_TRUE(h.log().Contains("response is: success"));
    EXPECT_TRUE(harfriz::portal::StoredLoggedIn());

    // Reads the config again so that the bridge takes the stored login from the portal.
    z->InitializeZandarSDK();
    EXPECT_TRUE(ZANDAR::LoggedIn());
    z->GetDailyGift(5);
    // Both gifts asked for 5 and only 5 are stored, so the one made before the login added
    // nothing.
    EXPECT_EQ(harfriz::portal::StoredCoins("plume"), 5);
    EXPECT_TRUE(z->addScoreResponse.success);
    // There is no fixture here to clear the settings, so the test does it.
    engine::Settings::Reset();
}

}  // namespace
