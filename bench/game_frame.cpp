// The game scene's frame on SDL's software renderer (offscreen unless the environment picks
// another video driver), and the cold start of a level: a new window, the level data, the
// dictionary and the scene up to its first drawn frame.
//
//   BM_GameFrameTilesFalling  one engine frame of a chapter 4 level (the largest boards) at
//                             1080 x 1920 with every tile in flight: the board's behaviours,
//                             springs and clips, the draw lists, software drawing and present.
//                             CPU time is the measure (the back end sleeps to its 120 fps cap,
//                             which the CPU column leaves out); draw_ms is the back end's Draw
//                             alone. Every second of frames the tiles are lifted back up
//                             (untimed).
//   BM_GameFrameTilesFallingWhole  the same with every frame drawn whole (the software
//                             renderer otherwise redraws only what changed).
//   BM_GameFrameLandscape     the same at 1920 x 1080 (a maximised desktop window).
//   BM_GameFrameDialog        the first level of a fresh save at 1080 x 1920, the welcome
//                             dialog up over the board.
//   BM_GameColdStart/home:H/store:S  back end + engine + scene list + level data + "Game"
//                             (board, dictionary, art and fonts on first use) + one drawn
//                             frame, of a level (home:0) or of the home page (home:1); with
//                             art rasterised (store:0), rasterised and kept as on the first
//                             run after an install (store:1), or read back from the art store
//                             as on every later run (store:2). Process start-up (exec, dynamic
//                             loading) is not in it; the game logs "first frame drawn ... after
//                             start" for that.
//
// redrawn is the mean share of the window's pixels a frame redrew (the software renderer
// redraws only what changed). svg_per_frame counts the art rasterised in the timed frames (a steady frame
// needs none); art_max counts the most times one piece of art was rasterised up to the first frame,
// stored the art read back from the store instead, parsed the SVG documents parsed (once each).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "board/WordCell.h"
#include "board/WordCellAnimated.h"
#include "board/WordMaker.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "scenes/GameData.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"

namespace {

using namespace harfriz;

constexpr float kFrame = 1.0f / 60;

struct BenchData {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "harfriz-bench-game";
    // No welcome dialog over the board: the tutorial is taken as ended in each engine's save.
    static inline bool tutorialEnded = true;
    explicit BenchData(bool ended = true) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine::Log::SetEcho(false);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        engine::Paths::SetDataFolderOverride(dir);
        tutorialEnded = ended;
    }
    ~BenchData() {
        engine::Paths::SetDataFolderOverride({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

engine::SdlOptions Window(int width = 1080, int height = 1920, bool wholeFrames = false) {
    engine::SdlOptions o;
    o.wholeFrames = wholeFrames;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.software = true;
    o.vsync = false;
    return o;
}

bool OpenLevel(int chapter, int level) {
    if (BenchData::tutorialEnded) ORVEXAPI::SetBool("TutorialEnded", true);
    RegisterScenes();
    StartOptions start;
    start.chapter = chapter;
    start.level = level;
    return StartGame(start);
}

// Every tile back up in the air, falling again from rest.
void LiftTiles() {
    for (WordCellAnimated* t : WordCellAnimated::all) {
        if (!t->targetCell) continue;
        t->transform().SetPosition(t->targetCell->transform().position() + engine::Vector3{0, 14, 0});
        t->velocityTemp = {};
        t->animating = true;
    }
}

// Frames of an open level, timed after `warmUp` frames; `lift` throws the tiles up again
// every second so they keep falling.
void LevelFrames(benchmark::State& state, engine::SdlOptions window, int chapter, int level, int warmUp,
                 bool lift) {
    engine::Engine eng(engine::MakeSdlBackend(window));
    engine::Random::InitState(7);  // the same chunk order every run
    if (!OpenLevel(chapter, level)) {
        state.SkipWithError("the level did not open");
        return;
    }
    eng.RunFrames(warmUp, kFrame);
    const size_t tiles = WordCellAnimated::all->size();
    if (lift) LiftTiles();
    eng.Step(kFrame);
    const int artBefore = engine::ArtWorkDone(eng.backend()).rasterisations;
    double drawTotal = 0, redrawnTotal = 0;
    int sinceLift = 0;
    for (auto _ : state) {
        eng.Step(kFrame);
        drawTotal += engine::LastDrawSeconds(eng.backend());
        redrawnTotal += engine::LastRedrawnShare(eng.backend());
        if (lift && ++sinceLift == 60) {
            state.PauseTiming();
            LiftTiles();
            sinceLift = 0;
            state.ResumeTiming();
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = benchmark::Counter(drawTotal * 1000 / n);
    state.counters["redrawn"] = benchmark::Counter(redrawnTotal / n);
    state.counters["svg_per_frame"] =
        benchmark::Counter((engine::ArtWorkDone(eng.backend()).rasterisations - artBefore) / n);
    state.counters["tiles"] = static_cast<double>(tiles);
}

void BM_GameFrameTilesFalling(benchmark::State& state) {
    BenchData data;
    LevelFrames(state, Window(), 3, 4, 150, true);  // the tiles start falling at 2 s
}
BENCHMARK(BM_GameFrameTilesFalling)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frames with every one drawn whole, as without the partial redraw.
void BM_GameFrameTilesFallingWhole(benchmark::State& state) {
    BenchData data;
    LevelFrames(state, Window(1080, 1920, true), 3, 4, 150, true);
}
BENCHMARK(BM_GameFrameTilesFallingWhole)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_GameFrameLandscape(benchmark::State& state) {
    BenchData data;
    LevelFrames(state, Window(1920, 1080), 3, 4, 150, true);
}
BENCHMARK(BM_GameFrameLandscape)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_GameFrameDialog(benchmark::State& state) {
    BenchData data(false);  // a fresh save: the tutorial greets the player
    LevelFrames(state, Window(), 0, 0, 120, false);
}
BENCHMARK(BM_GameFrameDialog)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// `page`: 0 a level, 1 the home page (the start scene's first frame, on the menu's backdrop).
// `store`: 0 art rasterised as without the store, 1 the first run after an install (the
// store emptied before each start, so everything is rasterised and written), 2 a later run
// (the store filled by an untimed start first).
void BM_GameColdStart(benchmark::State& state) {
    BenchData data;
    const bool home = state.range(0) != 0;
    const int store = static_cast<int>(state.range(1));
    engine::SdlOptions window = Window();
    window.artStore = store != 0;
    const auto start = [&] {
        engine::Engine eng(engine::MakeSdlBackend(window));
        bool ok = true;
        if (home) {
            RegisterScenes();
            ok = StartGame(StartOptions{});
        } else {
            ok = OpenLevel(0, 1);
        }
        if (ok) eng.Step(kFrame);
        return std::pair{ok, engine::ArtWorkDone(eng.backend())};
    };
    if (store == 2 && !start().first) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        if (store == 1) {
            std::error_code ec;
            std::filesystem::remove_all(engine::Paths::CacheFolder() / "art", ec);
        }
        const auto t0 = std::chrono::steady_clock::now();
        engine::Engine eng(engine::MakeSdlBackend(window));
        const bool ok = home ? (RegisterScenes(), StartGame(StartOptions{})) : OpenLevel(0, 1);
        if (!ok) {
            state.SkipWithError("the game did not start");
            return;
        }
        eng.Step(kFrame);
        // Tearing the window down is not part of the start.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        auto art = engine::ArtWorkDone(eng.backend());
        state.counters["svg"] = art.rasterisations;
        state.counters["art_max"] = art.mostForOneArt;
        state.counters["stored"] = art.fromStore;
        state.counters["parsed"] = art.svgParses;
    }
}
BENCHMARK(BM_GameColdStart)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"home", "store"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
