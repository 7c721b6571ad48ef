// The game portal's window: the bridge's buttons and panels laid out, with the region's
// images and captions, each button reaching its bridge operation; and the game scene's end
// page, where a player meets it.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "menus/ZandarWindow.h"
#include "online/ZANDAR.h"
#include "presentation/Farsi.h"
#include "progress/GameClass.h"
#include "scenes/GameData.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"
#include "tests/online/ScriptedPortal.h"

using namespace harfriz;

namespace {

// Joins a scripted portal, the bridge and the window built for it. Tests click through the
// bridge's own button fields, so a button that the window failed to hand over shows up as a null
// field.
class ZandarWindowTest : public ::testing::Test {
  protected:
    engine::Harness h;
    harfriz_test::ScriptedPortal portal;
    ZANDAR* z = nullptr;
    ZandarWindow* w = nullptr;

    // Settings are shared by the whole process; without this the store prefix set in one test
    // would still be there in the next.
    void TearDown() override { engine::Settings::Reset(); }
    // The order matters: the answer is written and the portal registered before the bridge exists,
    // and the bridge before the window that is built for it. A test can call this again after a
    // restart, and both pointers then move to the new objects.
    void Make(const std::string& timeZone) {
        // The login state is the text "false" and not a JSON boolean, while the coins are a
        // number.
        portal.config = R"({"isUserLoggedIn":"false","timeZone":")" + timeZone + R"(","coins":5})";
        portal.Register(h.engine().java());
        z = h.world().Create("ZANDAR")->AddComponent<ZANDAR>();
        w = ZandarWindow::Build(&menus::MakeCanvas("Canvas", 0)->transform(), *z);
        h.Step();
    }
    engine::ui::Button* Named(const char* path) {
        engine::Transform* t = w->transform().Find(path);
        // Gives null for a path that leads nowhere, so a test can assert on it before clicking.
        return t ? t->sceneObject().GetComponent<engine::ui::Button>() : nullptr;
    }
    static std::string Sprite(const engine::SceneObject& o) {
        // The object must carry an Image; unlike the two helpers around it, this one does not
        // check for a missing part.
        return o.GetComponent<engine::ui::Image>()->sprite();
    }
    static const engine::ui::Text* CaptionOf(const engine::ui::Button* b) {
        // A button's caption is its child named "Text"; null means there is no such child.
        engine::Transform* t = b->transform().Find("Text");
        return t ? t->sceneObject().GetComponent<engine::ui::Text>() : nullptr;
    }
};

}  // namespace

TEST_F(ZandarWindowTest, TheBridgesButtonsShowTheRegionsImagesAndCaptions) {
    struct Case {
        const char* zone;
        const char* suffix;  // of the button art
        // Spelled out whole because the two help images do not share a pattern: "help_panel_fa"
        // against "panel_help_en".
        const char* help;
        const char* loginCaption;
        float captionSide;  // the caption sits away from the art's icon
    };
    // The Tehran time zone picks the "fa" art and Berlin the "en" art. The login caption is the
    // same Persian word in both; what changes is the side it sits on.
    for (const Case& c : {Case{"Asia/Tehran", "fa", "help_panel_fa", "ورود", -1},
                          Case{"Europe/Berlin", "en", "panel_help_en", "ورود", 1}}) {
        SCOPED_TRACE(c.zone);
        Make(c.zone);
        ASSERT_NE(z->btnGetCoin.get(), nullptr);
        ASSERT_TRUE(ZANDAR::zandarConfig.Get().has_value());
        EXPECT_EQ(ZANDAR::zandarConfig->timeZone, c.zone);
        EXPECT_EQ(Sprite(z->btnGetCoin->sceneObject()),
                  std::string("art/zandar/btngetcoin_") + c.suffix + "-min.svg");
        EXPECT_EQ(Sprite(z->btnVisitAd->sceneObject()),
                  std::string("art/zandar/btngetmorescore_") + c.suffix + "-min.svg");
        // The retry button wears the art for saving the score and leaving, which fits the
        // save-score operation it starts.
        EXPECT_EQ(Sprite(z->btnRetry->sceneObject()),
                  std::string("art/zandar/savescoreandexit_") + c.suffix + "-min.svg");
        EXPECT_EQ(Sprite(z->btnHelp->sceneObject()), std::string("art/zandar/btn_help_") + c.suffix + ".svg");
        EXPECT_EQ(Sprite(z->btnLoginApp->sceneObject()),
                  std::string("art/zandar/btn_login_") + c.suffix + ".svg");
        EXPECT_EQ(Sprite(*z->helpPanel), std::string("art/zandar/") + c.help + ".svg");
        const engine::ui::Text* caption = CaptionOf(z->btnLoginApp.get());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), Farsi::ToFarsi(c.loginCaption));
        // Multiplying by the expected side turns both cases into one test: x = -20 with side -1
        // gives 20, x = 20 with side 1 gives 20, and a caption on the wrong side or in the centre
        // fails.
        EXPECT_GT(engine::ui::RequireRect(caption->sceneObject()).anchoredPosition().x * c.captionSide, 0);
        EXPECT_TRUE(z->btnLoginApp->sceneObject().activeSelf()) << "not logged in: the login button shows";
        // Ends this run, so the next case gets its own bridge and window with a new answer from
        // the portal.
        h.Restart();
    }
}

TEST_F(ZandarWindowTest, EachButtonReachesItsBridgeOperation) {
    Make("Europe/Berlin");
    w->Show();
    // Gives the window time to open before its buttons are clicked.
    h.RunFor(0.5f);

    z->btnLoginApp->Click();
    EXPECT_EQ(portal.logins(), 1);
    z->btnRetry->Click();  // saving a score needs a login first
    EXPECT_EQ(portal.logins(), 2);
    // The name of the operation is kept so that it can be taken up again once the login is
    // through.
    EXPECT_EQ(ZANDAR::todoAfterLogin, "onSaveScoreTapped");
    z->btnGetCoin->Click();
    // The bridge remembers which button was tapped, and the two video buttons have to leave
    // different marks.
    EXPECT_EQ(ZANDAR::tappedButton, z->BTN_GET_COIN);
    z->btnVisitAd->Click();
    EXPECT_EQ(ZANDAR::tappedButton, z->BTN_GET_SCORE);

    z->btnHelp->Click();
    EXPECT_TRUE(z->helpPanel->activeSelf());
    z->btnCloseHelp->Click();
    EXPECT_FALSE(z->helpPanel->activeSelf());

    // Outside Tehran without the companion app: the offer to install it, then the store page.
    engine::Settings::Set("store.pagePrefix", "https://store.example/app/");
    ASSERT_NE(Named("Panel/App"), nullptr);
    Named("Panel/App")->Click();
    EXPECT_TRUE(z->installZandarPanel->activeSelf());
    z->btnCloseInstallPanel->Click();
    EXPECT_FALSE(z->installZandarPanel->activeSelf());
    // The panel was closed just before, so it has to be opened again to reach the install button,
    // which also closes it.
    Named("Panel/App")->Click();
    z->btnInstallZandar->Click();
    EXPECT_TRUE(h.log().Contains("OpenURL https://store.example/app/com.mirabex.vostrel"));
    EXPECT_FALSE(z->installZandarPanel->activeSelf());

    // The status line follows the bridge's last text.
    z->statusMessage = ZANDAR::StatusText(ZANDAR::Status::CoinsAdded);
    // The text was set on the bridge, and the window picks it up in its own update, so a step is
    // needed before reading the label.
    h.Step();
    EXPECT_EQ(w->status->text(), Farsi::ToFarsi("سکه‌ها اضافه شد!"));

    z->btnClose->Click();
    EXPECT_FALSE(w->GetComponent<engine::Animator>()->GetBool("show"));
}

// Uses no fixture: the bridge and the window have to come from the game scene itself.
TEST(ZandarOnTheEndPage, TheGameScenesEndPageOpensThePortalWindowOfItsBridge) {
    engine::Harness h;
    // StartGame can load the game scene only once the scenes are registered.
    RegisterScenes();
    ORVEXAPI::SetBool("TutorialEnded", true);
    StartOptions start;
    start.chapter = 0;
    start.level = 1;
    ASSERT_TRUE(StartGame(start));
    h.RunFor(0.5f);
    engine::SceneObject* endCanvas = engine::FindObject("EndCanvas");
    ASSERT_NE(endCanvas, nullptr);
    engine::Transform* openAt = endCanvas->transform().Find("FinishPage/PortalButton");
    engine::Transform* windowAt = endCanvas->transform().Find("ZandarWindow");
    // Both objects are dereferenced below, so the test stops here if either path leads nowhere.
    ASSERT_TRUE(openAt && windowAt);
    engine::SceneObject* open = &openAt->sceneObject();
    engine::SceneObject* window = &windowAt->sceneObject();
    ASSERT_TRUE(ZANDAR::p);
    // Compares addresses, so the bridge must hold the very button inside this window and not just
    // one like it.
    EXPECT_TRUE(ZANDAR::p->btnRetry &&
                window->transform().Find("Panel/Retry") == &ZANDAR::p->btnRetry->transform());
    EXPECT_TRUE(ZANDAR::p->installZandarPanel && ZANDAR::p->helpPanel);

    // Opens the button's page by hand in place of playing the level to its end.
    open->transform().parent()->sceneObject().SetActive(true);  // the level is over
    open->GetComponent<engine::ui::Button>()->Click();
    EXPECT_TRUE(window->GetComponent<engine::Animator>()->GetBool("show"));
}
