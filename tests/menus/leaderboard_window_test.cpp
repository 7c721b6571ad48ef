// The leaderboard window: the week's board read from the stand-in backend over loopback, the
// player's own row marked, and a plain sentence when there is no backend or it is away.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/Hash.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menus/LeaderboardWindow.h"
#include "menus/MenuStyle.h"
#include "online/LeaderboardSlot.h"
#include "presentation/Farsi.h"
#include "store/ORVEXAPI.h"
#include "tests/store/OrvexFixture.h"

using namespace harfriz;

namespace {

// One row of the test below: the packages reported as installed, and whether the companion app is
// then expected to start.
struct ShowCase {
    const char* installed;
    bool startsApp;
};

TEST(LeaderboardWindow, TheCompanionAppStartsOrItsStorePageOpens) {
    for (ShowCase c : {ShowCase{"com.mirabex.vostrel", true}, ShowCase{"", false}}) {
        // A new engine for each case, so the log and the list of opened addresses hold nothing
        // from the case before.
        engine::Harness h;
        engine::Settings::Set("android.installedPackages", c.installed);
        engine::Settings::Set("store.pagePrefix", "https://store.example/app/");
        auto* w = engine::CreateObject("LeaderboardWindow")->AddComponent<LeaderboardWindow>();
        w->OpenCompanionApp();
        EXPECT_EQ(h.log().Contains("startActivity com.mirabex.vostrel"), c.startsApp) << c.installed;
        // Exactly one of the two may happen: either the app starts and no page opens, or a single
        // page opens, whose address is the configured prefix followed directly by the package
        // name.
        if (c.startsApp)
            EXPECT_TRUE(h.backend().openedUrls().empty());
        else
            EXPECT_EQ(h.backend().openedUrls(),
                      std::vector<std::string>{"https://store.example/app/com.mirabex.vostrel"});
        // Settings are changed through static calls and not on the harness, so each case puts them
        // back itself.
        engine::Settings::Reset();
    }
}

TEST(LeaderboardWindow, CloseButtonClearsShow) {
    engine::Harness h;
    engine::SceneObject* obj = engine::CreateObject("LeaderboardWindow");
    auto* animator = obj->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::Window());
    auto* w = obj->AddComponent<LeaderboardWindow>();
    // The window is put together by hand here instead of by Build, so its animator has to be
    // handed to it before CloseButton can use it.
    w->_animator = animator;
    animator->SetBool("show", true);
    w->CloseButton();
    EXPECT_FALSE(animator->GetBool("show"));
}

class BoardWindow : public harfriz_test::OrvexTest {
  protected:
    LeaderboardWindow* Open() {
        auto* canvas = menus::MakeCanvas("WindowCanvas", 10);
        LeaderboardWindow* w = LeaderboardWindow::Build(&canvas->transform());
        // A frame runs between building and showing, so the window has been through its start-up
        // when Show is called.
        harness.Step();
        w->Show();
        return w;
    }
    // A missing label and a hidden one both read as an empty string, so a test need not tell them
    // apart.
    std::string Message(LeaderboardWindow* w) {
        return w->messageTxt && w->messageTxt->sceneObject().activeSelf() ? w->messageTxt->text() : "";
    }
    // Collects the rows in the order they have under the container. A slot with another name, or
    // one already destroyed but still found there, is left out.
    std::vector<LeaderboardSlot*> Rows(LeaderboardWindow* w) {
        std::vector<LeaderboardSlot*> out;
        for (auto* s : w->container->GetComponentsInChildren<LeaderboardSlot>())
            if (s->sceneObject().name() == "#" && s->sceneObject().IsAlive()) out.push_back(s);
        return out;
    }
};

// There is no pumping here: without a configured backend the state is settled within Show itself.
TEST_F(BoardWindow, WithoutABackendItSaysSoAndSendsNothing) {
    LeaderboardWindow* w = Open();
    EXPECT_TRUE(w->GetComponent<engine::Animator>()->GetBool("show"));
    EXPECT_EQ(w->state(), LeaderboardWindow::State::NotConfigured);
    EXPECT_EQ(
        Message(w),
        Farsi::ToFarsi(
            "جدول رتبه‌ها از سرور بازی می‌آید و این نسخه به هیچ سروری وصل نیست."));
    EXPECT_FALSE(w->retryBTN->activeSelf());
    EXPECT_TRUE(Rows(w).empty());
}

TEST_F(BoardWindow, AnUnreachableBackendGetsAMessageAndARetry) {
    engine::Settings::Set("backend.url", "http://127.0.0.1:9/orvexserver/");  // discard port: refused
    LeaderboardWindow* w = Open();
    // Waits for any state other than Loading and checks which one afterwards, so a wrong outcome
    // is reported by its state and not as a timeout.
    ASSERT_TRUE(Pump([&] { return w->state() != LeaderboardWindow::State::Loading; }, 20));
    EXPECT_EQ(w->state(), LeaderboardWindow::State::Unreachable);
    EXPECT_NE(Message(w).find(Farsi::ToFarsi("دوباره امتحان کن")), std::string::npos) << Message(w);
    EXPECT_TRUE(w->retryBTN->activeSelf());
}

TEST_F(BoardWindow, TheWeeksBoardListsThePlayerMarkedAmongTheOthers) {
    auto& backend = StartBackend();
    ORVEXAPI::SetInt("leaderBoardScore", 7);  // words won so far
    LeaderboardWindow* w = Open();
    ASSERT_TRUE(Pump([&] { return w->state() != LeaderboardWindow::State::Loading; }));
    ASSERT_EQ(w->state(), LeaderboardWindow::State::Rows) << Message(w);
    ASSERT_EQ(w->rows().size(), 1u);
    EXPECT_TRUE(w->rows()[0].isOwner);
    // Ten points for each word won: 7 words make 70.
    EXPECT_EQ(w->rows()[0].score, 70);
    // The number of words already sent is stored, so that a later showing can work out what is
    // new.
    EXPECT_EQ(ORVEXAPI::GetInt(LeaderboardWindow::kSentScoreKey, 0), 7);

    // A rival with more words this week, straight on the stand-in.
    auto send = [&](const std::string& type, nlohmann::ordered_json own, const std::string& token) {
        own["type"] = type;
        own["apikey"] = harfriz_test::kTestApiKey;
        own["loginToken"] = token;
        own["pakageName"] = "ir.harfriz.game";
        auto a = backend.Handle(engine::Base64Encode(own.dump()));
        EXPECT_EQ(a.status, 200) << a.body;
        return nlohmann::json::parse(a.body);
    };
    // The rival has no token before registering, hence "NONE"; the one in the answer identifies it
    // in the SET_SCORE that follows.
    const std::string rival =
        send("REGISTER", {{"nickname", "سارا"}, {"deviceUniqueID", "rival"}}, "NONE").value("loginToken", "");
    send("SET_SCORE",
         {{"tag", ORVEXAPI::LeaderboardTagMaker("main", LeaderboardType::week)},
          {"score", 120},
          {"meta1", 0},
          {"meta2", 0},
          {"mode", "Override"}},
         rival);

    // Two more words won, then the window is opened again: only the new words are added.
    ORVEXAPI::SetInt("leaderBoardScore", 9);
    w->CloseButton();
    w->Show();
    // The state may still be Rows from the first showing, so the row count is needed as well: it
    // keeps the wait from ending on the old list of one.
    ASSERT_TRUE(Pump([&] { return w->state() == LeaderboardWindow::State::Rows && w->rows().size() == 2; }));
    EXPECT_FALSE(w->rows()[0].isOwner);
    EXPECT_EQ(w->rows()[0].score, 120);
    EXPECT_TRUE(w->rows()[1].isOwner);
    // 9 words less the 7 already sent leaves 2, worth 20 points, on top of the 70 on the board.
    // Sending all nine again would give 160.
    EXPECT_EQ(w->rows()[1].score, 90);
    // Gives the window a frame to settle its row objects before they are read.
    harness.Step();
    std::vector<LeaderboardSlot*> shown = Rows(w);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[0]->me->activeSelf());
    EXPECT_TRUE(shown[1]->me->activeSelf());
    // The row shows words and not points: 90 / 10 = 9, in Persian digits.
    EXPECT_EQ(shown[1]->scoreTxt->text(), "۹");
    EXPECT_EQ(shown[0]->nameTxt->text(), Farsi::ToFarsi("سارا"));
}

}  // namespace
