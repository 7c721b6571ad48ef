// Save store speed: reading a well-filled save folder at start, and one new value written
// with its crash-safe write (flush of file and folder included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/Paths.h"
#include "store/ORVEXAPI.h"

namespace fs = std::filesystem;
using harfriz::ORVEXAPI;

namespace {

// A private data folder for one benchmark, removed afterwards.
struct BenchFolder {
    fs::path path;
    BenchFolder() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("harfriz-bench-" + std::to_string(rd()));
        fs::create_directories(path);
        engine::Paths::SetDataFolderOverride(path);
        ORVEXAPI::ReloadForTests();
    }
    ~BenchFolder() {
        engine::Paths::SetDataFolderOverride({});
        ORVEXAPI::ReloadForTests();
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_LoadSave1000(benchmark::State& state) {
    BenchFolder folder;
    for (int i = 0; i < 1000; ++i)
        ORVEXAPI::SetInt("Level_Stars_" + std::to_string(i / 20) + "_" + std::to_string(i % 20), i % 4);
    for (auto _ : state) {
        ORVEXAPI::ReloadForTests();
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
