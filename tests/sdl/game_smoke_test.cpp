// The "Game" scene in a real (offscreen) window: a level of the shipped data is opened, the
// tiles fall in, a scripted mouse drag through SDL's event queue spells a word the answer
// list marks as possible, and screenshots are saved along the way (into a temporary folder,
// and also into HARFRIZ_SCREENSHOT_DIR when it is set).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "board/BoardKeys.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordCellAnimated.h"
#include "board/WordMaker.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace harfriz;
using harfriz_test::Png;

namespace {

constexpr int kWidth = 360, kHeight = 640;
constexpr float kFrame = 1.0f / 30.0f;

class GameSmoke : public ::testing::Test {
  protected:
    void SetUp() override {
        harfriz_test::UseHeadlessDrivers();
        engine_ = std::make_unique<engine::Engine>(
            engine::MakeSdlBackend(harfriz_test::HiddenWindow(kWidth, kHeight)));
        ORVEXAPI::SetBool("TutorialEnded", true);  // a returning player: no welcome dialog
        RegisterScenes();
    }
    void TearDown() override { engine_.reset(); }

    void Seconds(float s) { engine_->RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    std::filesystem::path Shot(const std::string& name) {
        EXPECT_TRUE(harfriz_test::SaveShot(*engine_, data_.Path(), name)) << name;
        return data_.Path() / name;
    }

    static void Mouse(Uint32 type, engine::Vector3 screen) {
        harfriz_test::PushMouse(type, screen.x, screen.y, kHeight);
    }

    harfriz_test::TempDataFolder data_;
    std::unique_ptr<engine::Engine> engine_;
};

// Many distinct colours: a drawn scene, not a cleared screen.
size_t Colours(const Png& png) {
    std::set<Uint32> colours;
    for (int y = 0; y < png.height(); y += 5)
        for (int x = 0; x < png.width(); x += 5) {
            SDL_Color c = png.At(x, y);
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    return colours.size();
}

TEST_F(GameSmoke, PlaysAWordWithTheMouseAndSavesScreenshots) {
    engine::LogCapture log;
    // As the game binary opens it with --chapter 2 --level 1.
    StartOptions start;
    start.chapter = 1;
    start.level = 0;
    ASSERT_TRUE(StartGame(start));
    engine_->RunFrames(1, kFrame);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), kGameScene);

    // The tiles start falling 2 s after the chunk loads and have landed a second later.
    Seconds(3.8f);
    WordMaker* maker = WordMaker::p;
    ASSERT_NE(maker, nullptr);
    ASSERT_FALSE(maker->currentCells.empty());
    Png board(Shot("game_board.png"));
    ASSERT_TRUE(board.ok());
    EXPECT_EQ(board.width(), kWidth);
    EXPECT_EQ(board.height(), kHeight);
    EXPECT_GT(Colours(board), 200u);

    // A word the answer list marks as readable, and the cells it is read from.
    WordAnswerPack* row = nullptr;
    for (WordAnswerPack* r : maker->listAnswerPack)
        if (r->canFound && !r->found) row = r;
    ASSERT_NE(row, nullptr) << "the answer list marks no word as possible";
    std::vector<WordCell*> cells;
    for (auto& c : row->currectWords) cells.push_back(c.get());
    ASSERT_GE(cells.size(), 2u);
    ASSERT_TRUE(std::all_of(cells.begin(), cells.end(), [](WordCell* c) { return c != nullptr; }));

    engine::Camera* cam = engine::Camera::main();
    auto screenOf = [&](WordCell* c) { return cam->WorldToScreenPoint(c->transform().position()); };
    const engine::Vector3 from = screenOf(cells.front()), to = screenOf(cells.back());
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    engine_->RunFrames(1, kFrame);
    for (int i = 1; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6;
        Mouse(SDL_MOUSEMOTION, from + (to - from) * t);
        engine_->RunFrames(1, kFrame);
    }
    Seconds(0.3f);
    for (WordCell* c : cells) EXPECT_TRUE(c->selected);
    EXPECT_EQ(maker->selectedWords.size(), cells.size());
    Png drag(Shot("game_drag.png"));
    ASSERT_TRUE(drag.ok());
    // The pressed tile shows the warm selection colour beside its letter.
    const WordCellAnimated* tile = nullptr;
    for (const WordCellAnimated* t : WordCellAnimated::all)
        if (t->targetCell.get() == cells.front()) tile = t;
    ASSERT_NE(tile, nullptr);
    // Near the tile's side edges, where no letter reaches (Persian letters run wide and low).
    int warm = 0;
    std::string seen;
    for (engine::Vector3 d :
         {engine::Vector3{-0.43f, 0.12f, 0}, {0.43f, 0.12f, 0}, {-0.43f, -0.12f, 0}, {0.43f, -0.12f, 0}}) {
        const engine::Vector3 at = cam->WorldToScreenPoint(tile->transform().position() + d);
        SDL_Color c = drag.AtScreen(at.x, at.y);
        warm += c.r > 200 && c.b < 150;
        seen += " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    EXPECT_GE(warm, 3) << "selected tile colours:" << seen;

    Mouse(SDL_MOUSEBUTTONUP, to);
    engine_->RunFrames(1, kFrame);
    EXPECT_TRUE(row->found);
    EXPECT_NE(std::find(maker->foundWords.begin(), maker->foundWords.end(), row->word),
              maker->foundWords.end());
    Seconds(1.6f);
    for (WordCell* c : maker->currentCells)
        EXPECT_TRUE(std::find(cells.begin(), cells.end(), c) == cells.end())
            << "a found letter is still on the board";
    Png found(Shot("game_found.png"));
    ASSERT_TRUE(found.ok());
    EXPECT_GT(Colours(found), 200u);

    // The rest of the level the same way, chunk after chunk, up to the end page.
    for (int drags = 0; drags < 40 && !(maker->finishPage && maker->finishPage->activeSelf()); ++drags) {
        WordAnswerPack* next = nullptr;
        for (WordAnswerPack* r : maker->listAnswerPack)
            if (r->canFound && !r->found && !r->currectWords.empty() && r->currectWords.front() &&
                r->currectWords.back())
                next = r;
        if (next) {
            Mouse(SDL_MOUSEBUTTONDOWN, screenOf(next->currectWords.front().get()));
            engine_->RunFrames(1, kFrame);
            Mouse(SDL_MOUSEMOTION, screenOf(next->currectWords.back().get()));
            engine_->RunFrames(1, kFrame);
            Mouse(SDL_MOUSEBUTTONUP, screenOf(next->currectWords.back().get()));
        }
        Seconds(1.0f);  // a new chunk's tiles take 2 s to start falling: several rounds
    }
    Seconds(2.5f);  // the end page comes 2 s after the last word
    ASSERT_TRUE(maker->finishPage && maker->finishPage->activeSelf()) << "the level did not end";
    EXPECT_TRUE(maker->end);
    Png end(Shot("game_end.png"));
    ASSERT_TRUE(end.ok());

    for (const auto& l : log.Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

// The window keeps the last frame and only what changed is redrawn. The same play (tiles
// falling, a word dragged and found) drawn that way and drawn whole gives the same pixels.
// `partly`: frames that redrew part of the window (neither all of it nor, unchanged, none).
std::vector<std::vector<Uint32>> PlayAndShoot(int width, int height, bool wholeFrames, double& redrawn,
                                              int& partly) {
    harfriz_test::TempDataFolder data;
    engine::SdlOptions o = harfriz_test::HiddenWindow(width, height);
    o.wholeFrames = wholeFrames;
    engine::Engine eng(engine::MakeSdlBackend(o));
    ORVEXAPI::SetBool("TutorialEnded", true);
    engine::Random::InitState(7);
    RegisterScenes();
    StartOptions start;
    start.chapter = 1;
    start.level = 0;
    std::vector<std::vector<Uint32>> shots;
    if (!StartGame(start)) return shots;
    redrawn = 0;
    partly = 0;
    int frames = 0;
    auto shoot = [&] {
        const auto path = data.Path() / "frame.png";
        if (!harfriz_test::SaveShot(eng, data.Path(), "frame.png")) return;
        Png png(path);
        std::vector<Uint32> px;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                SDL_Color c = png.At(x, y);
                px.push_back((Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b);
            }
        shots.push_back(std::move(px));
    };
    auto step = [&](int n, int shootEvery) {
        for (int i = 0; i < n; ++i) {
            eng.RunFrames(1, kFrame);
            const double share = engine::LastRedrawnShare(eng.backend());
            redrawn += share;
            partly += share > 0 && share < 1;
            ++frames;
            if (i % shootEvery == shootEvery - 1) shoot();
        }
    };
    step(120, 6);  // the tiles fall in
    WordMaker* maker = WordMaker::p;
    WordAnswerPack* row = nullptr;
    if (maker)
        for (WordAnswerPack* r : maker->listAnswerPack)
            if (r->canFound && !r->found && !r->currectWords.empty() && r->currectWords.front() &&
                r->currectWords.back())
                row = r;
    if (!row) return shots;
    engine::Camera* cam = engine::Camera::main();
    auto screenOf = [&](WordCell* c) { return cam->WorldToScreenPoint(c->transform().position()); };
    const engine::Vector3 from = screenOf(row->currectWords.front().get()),
                          to = screenOf(row->currectWords.back().get());
    harfriz_test::PushMouse(SDL_MOUSEBUTTONDOWN, from.x, from.y, height);
    step(1, 1);
    harfriz_test::PushMouse(SDL_MOUSEMOTION, to.x, to.y, height);
    step(1, 1);
    harfriz_test::PushMouse(SDL_MOUSEBUTTONUP, to.x, to.y, height);
    step(45, 3);  // the word is found and flies to its row
    redrawn /= frames;
    return shots;
}

TEST(PartialRedrawInPlay, FramesMatchTheSamePlayDrawnWhole) {
    harfriz_test::UseHeadlessDrivers();
    // The simulated banner comes after a delay on the clock, so it could come at different
    // frames of the two plays; keep it away.
    const std::string delay = engine::Settings::EnvironmentName("ads.loadDelay");
    setenv(delay.c_str(), "100000", 1);
    // A phone's portrait and a desktop's landscape window (the play column between backdrop sides).
    for (auto [w, h] : {std::pair{kWidth, kHeight}, std::pair{kHeight, kWidth}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        double partShare = 0, wholeShare = 0;
        int partly = 0, wholePartly = 0;
        const auto part = PlayAndShoot(w, h, false, partShare, partly);
        const auto whole = PlayAndShoot(w, h, true, wholeShare, wholePartly);
        ASSERT_EQ(part.size(), whole.size());
        ASSERT_GT(part.size(), 30u) << "the play did not get as far as the word";
        for (size_t i = 0; i < part.size(); ++i) {
            ASSERT_EQ(part[i].size(), whole[i].size());
            size_t differ = 0;
            for (size_t k = 0; k < part[i].size(); ++k) differ += part[i][k] != whole[i][k];
            EXPECT_EQ(differ, 0u) << "shot " << i << " differs from the whole redraw";
        }
        // Drawn whole, a frame that changed redraws everything; one that did not, nothing.
        EXPECT_EQ(wholePartly, 0);
        EXPECT_GT(wholeShare, partShare);
        EXPECT_GT(partly, 0);
        EXPECT_LT(partShare, 0.7) << "the frames were drawn whole: nothing was compared";
    }
    unsetenv(delay.c_str());
}

}  // namespace

// Keys through SDL's event queue: the cursor's ring shows around its letter, Space and the
// arrows spell the word, and Tab rings a button of the heads-up display.
TEST_F(GameSmoke, PlaysAWordWithTheKeysAndRingsTheCursorAndTheFocus) {
    auto key = [&](SDL_Keycode k) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = k;
            SDL_PushEvent(&e);
            engine_->RunFrames(1, kFrame);
        }
    };
    StartOptions start;
    start.chapter = 1;
    start.level = 0;
    ASSERT_TRUE(StartGame(start));
    Seconds(3.8f);
    WordMaker* maker = WordMaker::p;
    ASSERT_TRUE(maker && maker->boardKeys);
    // The level's data and words load on a worker, so on a busy machine the tiles may still be
    // falling here: the ring is looked for once they have landed.
    for (int i = 0; i < 600 && !maker->boardLanded(); ++i) engine_->RunFrames(1, kFrame);
    ASSERT_TRUE(maker->boardLanded()) << "the tiles did not land in 10 s";
    Seconds(0.3f);
    Png before(Shot("game_keys_before.png"));
    key(SDLK_LSHIFT);  // the keys are in use now: the ring shows
    Seconds(0.3f);
    WordCell* cursor = maker->boardKeys->cursor();
    ASSERT_NE(cursor, nullptr);
    Png ring(Shot("game_keys_cursor.png"));
    ASSERT_TRUE(before.ok() && ring.ok());
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(maker->boardKeys->mark && maker->boardKeys->mark->activeSelf());
    // The ring's dark band just outside the tile's edge, on a side where no neighbouring tile
    // covers it (the board's layout varies with the order the level's data arrives in).
    const engine::Vector3 at = maker->boardKeys->mark->transform().position();
    int darkest = 3 * 255;
    std::string seen;
    for (engine::Vector3 side : {engine::Vector3{0, 0.53f, 0}, engine::Vector3{0, -0.53f, 0},
                                 engine::Vector3{0.53f, 0, 0}, engine::Vector3{-0.53f, 0, 0}}) {
        const engine::Vector3 edge = cam->WorldToScreenPoint(at + side);
        SDL_Color c = ring.AtScreen(edge.x, edge.y);
        darkest = std::min(darkest, c.r + c.g + c.b);
        seen += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " ";
    }
    EXPECT_LT(darkest, 200) << "the cursor's ring, around the tile: " << seen;

    // The word the cursor starts on, spelled from the keys.
    WordAnswerPack* row = nullptr;
    for (WordAnswerPack* r : maker->listAnswerPack)
        if (r->canFound && !r->found && !r->currectWords.empty() && r->currectWords.front().get() == cursor)
            row = r;
    ASSERT_NE(row, nullptr) << "the cursor starts on a readable word";
    const engine::Vector3 a = row->currectWords.front()->transform().position(),
                          b = row->currectWords.back()->transform().position();
    const SDL_Keycode step =
        a.x != b.x ? (b.x < a.x ? SDLK_LEFT : SDLK_RIGHT) : (b.y < a.y ? SDLK_DOWN : SDLK_UP);
    key(SDLK_SPACE);
    for (size_t i = 1; i < row->currectWords.size(); ++i) key(step);
    Seconds(0.3f);
    Shot("game_keys_run.png");
    key(SDLK_RETURN);
    EXPECT_TRUE(row->found);

    key(SDLK_TAB);
    Seconds(0.2f);
    auto* events = engine::ui::EventSystem::current();
    ASSERT_TRUE(events && events->focusedObject());
    Png focus(Shot("game_keys_focus.png"));
    engine::Rect r;
    ASSERT_TRUE(engine::ui::EventSystem::FocusRing(r));
    SDL_Color band = focus.AtScreen(r.x + r.width / 2, r.y - 6);
    EXPECT_LT(band.r + band.g + band.b, 200) << "the focus ring's dark band";
}
