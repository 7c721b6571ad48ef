// Loading a level into the game scene, and the camera that frames its board.
#include <cmath>

#include "BoardFixture.h"
#include "board/CurrentWordShower.h"
#include "board/GameCamera.h"
#include "board/WordCellAnimated.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "presentation/Farsi.h"
#include "progress/GameClass.h"

using namespace boardtest;
using harfriz::GameCamera;
using harfriz::GameClass;

namespace {

struct Played {
    std::vector<std::string> chunkTitles;
    std::vector<CellView> board;
    bool operator==(const Played&) const = default;
};

// One run of the game scene on the shipped levels, from a given generator state.
Played PlayLevel(int chapter, int level, unsigned seed) {
    struct Run : BoardTest {
        void TestBody() override {}
    };
    Run r;
    GameClass::currentChapter = chapter;
    GameClass::currentLevel = level;
    engine::Random::InitState(static_cast<int>(seed));
    r.Build(SessionData::LoadAsset());
    r.Start();
    Played p;
    for (const auto& c : r.maker->Chunks) p.chunkTitles.push_back(c.title);
    p.board = Snapshot(*r.maker);
    EXPECT_FALSE(p.board.empty());
    r.TearDown();  // the fixture's effect listener points at this run, which ends here
    return p;
}

}  // namespace

TEST(Level, TheFirstLevelLaysOutTheSameChunksAndBoardOnEveryRun) {
    Played a = PlayLevel(0, 0, 1), b = PlayLevel(0, 0, 777);
    EXPECT_EQ(a, b);
    // Any other level follows the generator as it is.
    Played c = PlayLevel(0, 1, 1), d = PlayLevel(0, 1, 777);
    EXPECT_NE(c.board, d.board);
}

TEST_F(BoardTest, LoadingALevelSetsTheClockAndShowsAStarPerChunk) {
    GameClass::currentChapter = 0;
    GameClass::currentLevel = 1;
    auto data = MakeData({{{"ab"}}, {{"cd"}, {"ef"}, {"gh"}}});
    data->chapters[0].levels[1].time = 90;
    Build(data);
    for (int i = 0; i < 5; ++i) maker->levelStars.push_back(h.world().Create("star" + std::to_string(i)));
    Start();
    EXPECT_TRUE(maker->isStart);
    EXPECT_EQ(maker->LevelTime, 90);
    EXPECT_EQ(maker->level, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(maker->levelStars[static_cast<size_t>(i)]->activeSelf(), i < 3) << i;
    EXPECT_EQ(harfriz::ORVEXAPI::GetString("CURRENTLEVEL", "NONE"), "0_1");
    EXPECT_EQ(maker->Chunks.size(), 3u);
    EXPECT_EQ(maker->words.size(), 1u);
    EXPECT_EQ(InvariantViolation(*maker), "");
    // The clock waits for the letters: they start to fall 2 s after the load.
    h.RunFor(2);
    EXPECT_EQ(maker->Timer, 0);
    ASSERT_TRUE(h.RunUntil([&] { return maker->boardLanded(); }, 3));
    for (const harfriz::WordCellAnimated* tile : maker->wordcellAnimatedList)
        EXPECT_LT((tile->transform().position() - tile->targetCell->transform().position()).Length(), 0.2f);
    h.RunFor(2);
    EXPECT_NEAR(maker->Timer, 2, 0.05);
}

TEST_F(BoardTest, TheLevelNumberCountsAcrossChaptersFromTheData) {
    // Chapter 1 has three levels, so chapter 2's second level is the fifth.
    auto data = MakeData({{{"ab"}}, {{"cd"}}, {{"ef"}}});
    data->chapters.push_back(data->chapters[0]);
    GameClass::currentChapter = 1;
    GameClass::currentLevel = 1;
    Build(data);
    engine::ui::Canvas* canvas = harfriz::menus::MakeCanvas("Hud", 0);
    maker->levelNo = harfriz::menus::Label("LevelNo", &canvas->transform(), "", 40, {400, 60});
    Start();
    GameClass::currentChapter = 0;
    GameClass::currentLevel = 0;
    EXPECT_EQ(maker->levelNo->text(), harfriz::Farsi::ToFarsi("مرحله ۵"));
}

TEST_F(BoardTest, BadLevelDataIsLoggedAndTheLevelIsNotStarted) {
    GameClass::currentChapter = 3;
    GameClass::currentLevel = 0;
    Build(MakeData({{{"ab"}}}));
    Start();
    EXPECT_FALSE(maker->isStart);
    EXPECT_TRUE(maker->currentCells.empty());
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Error, "Cannot start the level: test: chapter 4 does not exist"));
    GameClass::currentChapter = 0;
}

TEST(Camera, TargetSizeOnANineBySixteenScreen) {
    const float aspect = 1080.0f / 1920.0f;
    EXPECT_FLOAT_EQ(GameCamera::TargetSize(0, 3.9f, aspect), 8.5f);
    EXPECT_NEAR(GameCamera::TargetSize(0, 30, aspect), 30 / 0.5625f / 2 + 5, 1e-4);
    EXPECT_FLOAT_EQ(GameCamera::TargetSize(engine::kFloatMax, -engine::kFloatMax, aspect), 8.5f);
}

TEST_F(BoardTest, TheCameraFollowsTheBoardAndKeepsTheAnswerListInPlace) {
    Build(nullptr, /*gameCamera=*/true);
    GameCamera::p->yPosition = 0.88f;  // the answer list's height on this screen
    h.Step();
    for (int x = 0; x <= 30; ++x) Cell("a", "a", static_cast<float>(x), 0);
    h.RunFor(6);
    GameCamera* gc = GameCamera::p;
    ASSERT_TRUE(gc);
    engine::Camera* cam = gc->cam.get();
    const float size = cam->orthographicSize;
    EXPECT_NEAR(size, 30 / 0.5625f / 2 + 5, 1e-3);
    EXPECT_NEAR(cam->transform().position().x, 15, 1e-3);
    EXPECT_NEAR(cam->transform().position().y, 0.7f * size, 1e-3);
    engine::Transform& root = maker->answersPackRoot->transform();
    EXPECT_NEAR(root.localScale().x, size / 6.8f, 1e-4);
    engine::Vector3 expected = cam->ScreenToWorldPoint({540, 1920 * 0.88f, 10});
    EXPECT_NEAR(root.position().x, expected.x, 1e-3);
    EXPECT_NEAR(root.position().y, expected.y, 1e-3);

    // The answer list's scale is the size over 6.8: 1 at 6.8, 2 at 13.6.
    for (float s : {6.8f, 13.6f}) {
        gc->speed = 0;  // hold the size for this frame
        cam->orthographicSize = s;
        h.Step();
        EXPECT_NEAR(root.localScale().x, s / 6.8f, 1e-5);
    }
}

TEST_F(BoardTest, ATallColumnZoomsTheCameraOutUntilItStandsUnderTheCurrentWord) {
    Build(nullptr, /*gameCamera=*/true);
    h.Step();
    GameCamera* gc = GameCamera::p;
    ASSERT_TRUE(gc);
    ASSERT_GT(gc->ceilingY, 0) << "the board assembly gives the camera the current word's place";
    engine::Camera* cam = gc->cam.get();
    engine::SpriteRenderer* pill = maker->currentWordShower->bg.get();
    ASSERT_TRUE(pill);
    // The pill's lower edge, in world units, where the camera has settled.
    auto pillBottom = [&] {
        return pill->transform().position().y - pill->size.y * pill->transform().lossyScale().y / 2;
    };

    // Eight rows fit under the current word at the smallest framing.
    for (int y = 0; y < 8; ++y) Cell("a", "a", 0, static_cast<float>(y));
    h.RunFor(3);
    EXPECT_NEAR(cam->orthographicSize, 8.5f, 1e-3);
    EXPECT_LE(7.5f, pillBottom());

    // Two stacked vertical words: sixteen rows make the camera grow, and the column's top
    // edge stays below the pill's.
    for (int y = 8; y < 16; ++y) Cell("b", "b", 0, static_cast<float>(y));
    h.RunFor(6);
    EXPECT_GT(cam->orthographicSize, 14);
    EXPECT_NEAR(cam->orthographicSize, gc->CeilingSize(15), 1e-3);
    EXPECT_LE(15.5f, pillBottom());
    EXPECT_GT(15.5f, pillBottom() - 0.5f) << "the camera zooms out no further than the column needs";

    // The upper word found: the camera comes back to the smallest framing.
    std::vector<harfriz::WordCell*> upper(maker->currentCells.begin() + 8, maker->currentCells.end());
    maker->RemoveWordCells(upper);
    h.RunFor(6);
    EXPECT_NEAR(cam->orthographicSize, 8.5f, 1e-3);
}
