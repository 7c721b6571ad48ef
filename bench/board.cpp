// Board speed: placing a chunk, a drag end that accepts a word, and the worst highlight pass.
//
// Each case runs the game's own code on the minimal board assembly in a headless engine;
// only the measured call is timed (manual time), the set-up between calls is not.
//   BM_SetCells6       SetCells of six 4-6 letter words: placement, pushes, lines, both
//                      gravities and the camera step (cells are made from the template)
//   BM_DragEndAccept   the first step of OnSelectEnd on a selection that spells a target:
//                      check, the row's flight, removal, gravity, the highlight pass
//   BM_HighlightWorst  HighLightPossibleWordPacks(6) on a board where no word can be read,
//                      so it lays the board out again six times (cells that show no letter)
#include <benchmark/benchmark.h>

#include <chrono>

#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "scenes/BoardAssembly.h"

namespace {

using harfriz::WordMaker;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> kChunk = {"\u06A9\u062A\u0627\u0628",               // کتاب
                                         "\u062F\u0641\u062A\u0631",               // دفتر
                                         "\u06AF\u06CC\u0644\u0627\u0633",         // گیلاس
                                         "\u0627\u0646\u06AF\u0648\u0631",         // انگور
                                         "\u067E\u0631\u062A\u0642\u0627\u0644",   // پرتقال
                                         "\u0645\u062F\u0627\u062F\u0647\u0627"};  // مدادها

struct Board {
    engine::Harness h;
    WordMaker* maker;
    Board() {
        engine::Log::SetEcho(false);
        harfriz::BoardOptions o;
        maker = harfriz::BuildBoard(o);
        h.Step();  // the controller starts (no level data: nothing is loaded)
        maker->words = kChunk;
        maker->MakeAnswersPack();
    }
    // Takes the board away and lets the engine finish the destruction.
    void Clear() {
        maker->foundWords = kChunk;
        maker->ReArangeRemainWordsFree();
        maker->foundWords.clear();
        h.world().RunDestruction();
    }
    // A frame long enough for the sound effects' objects to expire, so the world does not
    // grow from one iteration to the next.
    void Settle() { h.Step(3.0f); }
};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_SetCells6(benchmark::State& state) {
    Board b;
    int seed = 0;
    for (auto _ : state) {
        b.Clear();
        engine::Random::InitState(++seed);
        auto t0 = Clock::now();
        b.maker->SetCells(kChunk);
        state.SetIterationTime(Seconds(t0, Clock::now()));
    }
    state.counters["cells"] = static_cast<double>(b.maker->currentCells.size());
}
BENCHMARK(BM_SetCells6)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DragEndAccept(benchmark::State& state) {
    Board b;
    int seed = 0;
    for (auto _ : state) {
        // A fresh layout with a readable target, selected as the player would drag it.
        harfriz::WordAnswerPack* row = nullptr;
        if (seed % 64 == 0) b.Settle();
        while (!row) {
            b.Clear();
            b.maker->MakeAnswersPack();
            engine::Random::InitState(++seed);
            b.maker->SetCells(kChunk);
            b.maker->HighLightPossibleWordPacks(1);
            for (auto* r : b.maker->listAnswerPack)
                if (r->canFound) row = r;
        }
        b.maker->selectedWords.clear();
        for (auto& c : row->currectWords) b.maker->selectedWords.push_back(c.get());
        auto t0 = Clock::now();
        b.maker->StartRoutine(b.maker->OnSelectEnd());
        state.SetIterationTime(Seconds(t0, Clock::now()));
        if (b.maker->foundWords.size() != 1) state.SkipWithError("the word was not accepted");
    }
    state.counters["objects"] = static_cast<double>(b.h.world().ObjectCount());
}
BENCHMARK(BM_DragEndAccept)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HighlightWorst(benchmark::State& state) {
    Board b;
    int made = 0;
    b.maker->sampleCell = engine::Prefab::Make("BlankCell", [&made](engine::Transform* parent) {
        ++made;
        engine::SceneObject* o = engine::Engine::Get().world().Create("BlankCell", parent);
        o->AddComponent<harfriz::WordCell>();
        return o;
    });
    int seed = 0;
    for (auto _ : state) {
        b.Clear();
        engine::Random::InitState(++seed);
        b.maker->SetCells(kChunk);
        made = 0;
        auto t0 = Clock::now();
        b.maker->HighLightPossibleWordPacks(6);
        state.SetIterationTime(Seconds(t0, Clock::now()));
    }
    state.counters["cells_made"] = made;
}
BENCHMARK(BM_HighlightWorst)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
