// The autoplayer plays the shipped levels from the stored progress like a player, through
// the end page, the loading screen and the menu, and wins them all.
#include <gtest/gtest.h>

#include "board/AutoPlayer.h"
#include "board/LevelEndPage.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "menus/LevelLoader.h"
#include "progress/GameClass.h"
#include "progress/ResourcesManager.h"
#include "scenes/BoardAssembly.h"
#include "scenes/MenuScene.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;
using engine::SceneManager;

namespace {

class AutoplayTest : public ::testing::Test {
  protected:
    engine::Harness h;
    std::shared_ptr<SessionData> data = SessionData::LoadAsset();

    void SetUp() override {
        SceneManager::Register("Start", [] {});
        SceneManager::Register("Menu", [this] { BuildMenuScene(data); });
        SceneManager::Register("Game", [this] {
            BoardOptions o;
            o.datas = data;
            WordMaker* m = BuildBoard(o);
            engine::CreateObject("ResourcesManager")->AddComponent<ResourcesManager>();
            AttachLevelEnd(*m);
        });
        SceneManager::Register(LevelLoader::kSceneName, BuildLevelLoaderScene);
    }

    // Plays until the autoplayer quits the engine (or the game time runs out).
    AutoPlayer* Run(int levels, float maxSeconds) {
        AutoPlayer* a = AutoPlayer::Begin(levels);
        if (!getenv("AUTOPLAY_PRINT")) a->onLevel = nullptr;
        h.LoadScene("Game");
        h.RunUntil([&] { return h.engine().quitRequested(); }, maxSeconds, 1.0f / 30);
        return a;
    }
};

}  // namespace

TEST_F(AutoplayTest, WinsEveryShippedLevelWithEveryStar) {
    ORVEXAPI::SetBool("TutorialEnded", true);
    int total = 0, stars = 0;
    for (const auto& ch : data->chapters)
        for (const auto& lv : ch.levels) {
            ++total;
            stars += static_cast<int>(lv.chunks.size());
        }
    AutoPlayer* a = Run(total, 60.0f * static_cast<float>(total));
    ASSERT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(h.engine().exitCode(), 0);
    ASSERT_EQ(a->results.size(), static_cast<size_t>(total));
    size_t i = 0;
    for (size_t c = 0; c < data->chapters.size(); ++c)
        for (size_t l = 0; l < data->chapters[c].levels.size(); ++l, ++i) {
            const AutoPlayer::Result& r = a->results[i];
            EXPECT_EQ(r.chapter, static_cast<int>(c));
            EXPECT_EQ(r.level, static_cast<int>(l));
            EXPECT_TRUE(r.won) << AutoPlayer::Line(r);
            EXPECT_EQ(r.stars, r.maxStars) << AutoPlayer::Line(r);
            EXPECT_GT(r.seconds, 0);
        }
    EXPECT_EQ(ResourcesManager::Stars(), stars);
    for (size_t c = 0; c < data->chapters.size(); ++c) EXPECT_FALSE(data->IsLockChapter(static_cast<int>(c)));
}

// Past the first level the boards depend on the random state the run starts with; on any
// of them the bot finds a word it can trace and takes every star (seed 1 once left a board
// whose only marked word lay across an empty column).
class AutoplaySeedTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplaySeedTest, WinsTheLevelsAfterTheFirstWithEveryStar) {
    ORVEXAPI::SetBool("TutorialEnded", true);
    GameClass::currentLevel = 1;
    engine::Random::InitState(GetParam());
    int total = -1;
    for (const auto& ch : data->chapters) total += static_cast<int>(ch.levels.size());
    AutoPlayer* a = Run(total, 60.0f * static_cast<float>(total));
    ASSERT_TRUE(h.engine().quitRequested());
    ASSERT_EQ(a->results.size(), static_cast<size_t>(total));
    for (const AutoPlayer::Result& r : a->results) {
        EXPECT_TRUE(r.won) << AutoPlayer::Line(r);
        EXPECT_EQ(r.stars, r.maxStars) << AutoPlayer::Line(r);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySeedTest, ::testing::Values(1, 2, 3));

TEST_F(AutoplayTest, StartsWithTheTutorialAndClosesItsWelcome) {
    // A fresh install: the first level is the tutorial, with its welcome dialog first.
    AutoPlayer* a = Run(1, 120);
    ASSERT_EQ(a->results.size(), 1u);
    EXPECT_TRUE(a->results[0].won);
    EXPECT_EQ(a->results[0].chapter, 0);
    EXPECT_EQ(a->results[0].level, 0);
    EXPECT_TRUE(ORVEXAPI::GetBool("TutorialEnded", false));
}

TEST_F(AutoplayTest, ALevelThatCannotStartStopsItWithAnError) {
    ORVEXAPI::SetBool("TutorialEnded", true);
    SceneManager::Register("Game", [this] {
        BoardOptions o;
        o.datas = data;
        WordMaker* m = BuildBoard(o);
        m->wordAnswerPackPrefab = nullptr;  // the load stops part way
        AttachLevelEnd(*m);
    });
    Run(1, 60);
    ASSERT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(h.engine().exitCode(), 2);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "cannot start"));
}

TEST(AutoplayLine, ReadsAsOneLinePerLevel) {
    AutoPlayer::Result r;
    r.chapter = 1;
    r.level = 3;
    r.stars = 2;
    r.maxStars = 3;
    r.seconds = 41.25f;
    r.won = true;
    EXPECT_EQ(AutoPlayer::Line(r), "chapter 2 level 4: 2 of 3 stars, 41.2 s");
    r.won = false;
    EXPECT_EQ(AutoPlayer::Line(r), "chapter 2 level 4: 2 of 3 stars, 41.2 s, timed out");
}
