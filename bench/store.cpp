// Save store speed: reading a well-filled save folder at start, and one new value written
// with its crash-safe write (flush of file and folder included).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/headless/Harness.h"
#include "store/ORVEXAPI.h"

using harfriz::ORVEXAPI;

namespace {

// An engine on a private data folder for one benchmark, removed afterwards.
struct BenchFolder {
    engine::Harness game;
};

void BM_LoadSave1000(benchmark::State& state) {
    BenchFolder folder;
    for (int i = 0; i < 1000; ++i)
        ORVEXAPI::SetInt("Level_Stars_" + std::to_string(i / 20) + "_" + std::to_string(i % 20), i % 4);
    for (auto _ : state) {
        state.PauseTiming();
        folder.game.Restart();  // the next start reads the folder
        state.ResumeTiming();
        ORVEXAPI::LoadSave();
        benchmark::DoNotOptimize(ORVEXAPI::HasHey("Level_Stars_0_0"));
    }
}
BENCHMARK(BM_LoadSave1000)->Unit(benchmark::kMillisecond);

void BM_SetStringNew(benchmark::State& state) {
    BenchFolder folder;
    ORVEXAPI::LoadSave();
    int n = 0;
    for (auto _ : state) ORVEXAPI::SetString("FoundExtra." + std::to_string(n++), "True");
}
BENCHMARK(BM_SetStringNew)->Unit(benchmark::kMillisecond);

}  // namespace
