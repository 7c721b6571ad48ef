// Dictionary load and lookup speed on the generated word list.
//
// Memory: "held_bytes" is what the list keeps after a load (text buffer capacity plus hash
// table capacity, WordList::MemoryBytes); "heap_bytes" cross-checks it as the growth of the
// allocator's in-use bytes (mallinfo2) across one load into an empty list.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/WordList.h"

namespace {

const char* const kWordsPath = HARFRIZ_GENERATED_ASSETS "/words.txt";

std::vector<std::string> ReadLines() {
    std::vector<std::string> lines;
    std::ifstream in(kWordsPath, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void BM_WordDBLoad(benchmark::State& state) {
    size_t held = 0, heap = 0, words = 0;
    {
        const size_t before = mallinfo2().uordblks;
        harfriz::WordList probe;
        if (!probe.LoadFile(kWordsPath)) {
            state.SkipWithError("word list not found; build the target dictbuild_assets first");
            return;
        }
        heap = mallinfo2().uordblks - before;
        held = probe.MemoryBytes();
        words = probe.Size();
    }
    for (auto _ : state) {
        harfriz::WordList list;
        benchmark::DoNotOptimize(list.LoadFile(kWordsPath));
        benchmark::ClobberMemory();
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["held_bytes"] = static_cast<double>(held);
    state.counters["heap_bytes"] = static_cast<double>(heap);
}
BENCHMARK(BM_WordDBLoad)->Unit(benchmark::kMillisecond);

void BM_WordDBLookup(benchmark::State& state) {
    harfriz::WordList list;
    if (!list.LoadFile(kWordsPath)) {
        state.SkipWithError("word list not found; build the target dictbuild_assets first");
        return;
    }
    const std::vector<std::string> lines = ReadLines();
    // Half real words, half near misses (an extra letter, or Arabic ye for Persian ye), in a
    // shuffled order so the probe touches cold parts of the table as in play.
    std::mt19937 rng(7);
    std::vector<std::string> queries;
    for (int i = 0; i < 4096; ++i) {
        std::string w = lines[rng() % lines.size()];
        if (i % 2) {
            if (auto p = w.find("\u06CC"); p != std::string::npos)
                w.replace(p, 2, "\u064A");
            else
                w += "\u0632";
        }
        queries.push_back(std::move(w));
    }
    std::shuffle(queries.begin(), queries.end(), rng);
    size_t i = 0, found = 0;
    for (auto _ : state) {
        found += list.IsExist(queries[i]);
        i = (i + 1) & 4095;
    }
    benchmark::DoNotOptimize(found);
    state.counters["hit_ratio"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WordDBLookup);

}  // namespace
