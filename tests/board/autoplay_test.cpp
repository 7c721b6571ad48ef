// The autoplayer plays the shipped levels from the stored progress like a player, through
// the end page, the loading screen and the menu, and wins them all.
#include <gtest/gtest.h>

#include <tuple>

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

// The shipped levels are played in four parts of whole chapters, each a test of its own so
// that none runs for long: the first from a fresh install, each other from the progress a
// player has who won every level before it with every star.
namespace {

constexpr int kParts = 4;

struct Part {
    int first = 0, end = 0;  // chapters [first, end)
};

Part PartOf(const SessionData& data, int part) {
    const int chapters = static_cast<int>(data.chapters.size());
    return {chapters * part / kParts, chapters * (part + 1) / kParts};
}

// What the game stores for a player who won every level before `chapter` with every star;
// returns those stars.
int WinEverythingBefore(const SessionData& data, int chapter) {
    int stars = 0;
    for (int c = 0; c < chapter; ++c) {
        data.UnLockChapter(c);
        for (size_t l = 0; l < data.chapters[static_cast<size_t>(c)].levels.size(); ++l) {
            const int li = static_cast<int>(l),
                      chunks =
                          static_cast<int>(data.chapters[static_cast<size_t>(c)].levels[l].chunks.size());
            data.UnLockLevel(c, li);
            data.DoneLevel(c, li);
            SessionData::SetLevelStars(c, li, chunks);
            stars += chunks;
        }
    }
    ResourcesManager::SetStars(stars);
    GameClass::currentChapter = chapter;
    GameClass::currentLevel = 0;
    return stars;
}

}  // namespace

class AutoplayPartTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayPartTest, WinsEveryShippedLevelWithEveryStar) {
    ORVEXAPI::SetBool("TutorialEnded", true);
    const Part part = PartOf(*data, GetParam());
    ASSERT_LT(part.first, part.end);
    int stars = WinEverythingBefore(*data, part.first), total = 0;
    for (int c = part.first; c < part.end; ++c)
        for (const auto& lv : data->chapters[static_cast<size_t>(c)].levels) {
            ++total;
            stars += static_cast<int>(lv.chunks.size());
        }
    AutoPlayer* a = Run(total, 60.0f * static_cast<float>(total));
    ASSERT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(h.engine().exitCode(), 0);
    ASSERT_EQ(a->results.size(), static_cast<size_t>(total));
    size_t i = 0;
    for (int c = part.first; c < part.end; ++c)
        for (size_t l = 0; l < data->chapters[static_cast<size_t>(c)].levels.size(); ++l, ++i) {
            const AutoPlayer::Result& r = a->results[i];
            EXPECT_EQ(r.chapter, c);
            EXPECT_EQ(r.level, static_cast<int>(l));
            EXPECT_TRUE(r.won) << AutoPlayer::Line(r);
            EXPECT_EQ(r.stars, r.maxStars) << AutoPlayer::Line(r);
            EXPECT_GT(r.seconds, 0);
        }
    EXPECT_EQ(ResourcesManager::Stars(), stars);
    for (int c = 0; c < part.end; ++c) EXPECT_FALSE(data->IsLockChapter(c));
}

INSTANTIATE_TEST_SUITE_P(Parts, AutoplayPartTest, ::testing::Range(0, kParts));

// Past the first level the boards depend on the random state the run starts with; on any
// of them the bot finds a word it can trace and takes every star (seed 1 once left a board
// whose only marked word lay across an empty column). Each seed plays every part.
class AutoplaySeedTest : public AutoplayTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(AutoplaySeedTest, WinsTheLevelsAfterTheFirstWithEveryStar) {
    ORVEXAPI::SetBool("TutorialEnded", true);
    const auto [seed, index] = GetParam();
    const Part part = PartOf(*data, index);
    ASSERT_LT(part.first, part.end);
    WinEverythingBefore(*data, part.first);
    int total = 0;
    for (int c = part.first; c < part.end; ++c)
        total += static_cast<int>(data->chapters[static_cast<size_t>(c)].levels.size());
    if (part.first == 0) {  // the tutorial level is played elsewhere
        GameClass::currentLevel = 1;
        --total;
    }
    engine::Random::InitState(seed);
    AutoPlayer* a = Run(total, 60.0f * static_cast<float>(total));
    ASSERT_TRUE(h.engine().quitRequested());
    ASSERT_EQ(a->results.size(), static_cast<size_t>(total));
    for (const AutoPlayer::Result& r : a->results) {
        EXPECT_TRUE(r.won) << AutoPlayer::Line(r);
        EXPECT_EQ(r.stars, r.maxStars) << AutoPlayer::Line(r);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySeedTest,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Range(0, kParts)));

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
