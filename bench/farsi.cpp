/*
 * Times Farsi::ToFarsi on one fixed line, through its UTF-8 and its UTF-16 overload, so that the
 * two can be compared.
 */
#include "presentation/Farsi.h"

#include <benchmark/benchmark.h>
#include <utf8.h>

using harfriz::Farsi;

namespace {

// Forty Persian letters in eight words, as a long level title or dialog line would be.
const std::u16string kLine16 =
    u"\u0633\u0644\u0627\u0645 \u062F\u0648\u0633\u062A\u06CC \u0645\u0646 \u0628\u0627\u0632\u06CC "
    u"\u06A9\u0644\u0645\u0627\u062A \u067E\u0627\u0631\u0633\u06CC \u0631\u0627 \u0634\u0631\u0648\u0639 "
    u"\u06A9\u0646\u06CC\u0645 \u0686\u06AF\u0648\u0646\u0647";
// Converted once, ahead of the timed loops; it must stay below kLine16, which has to be
// initialised first.
const std::string kLine8 = utf8::utf16to8(kLine16);

void BM_ToFarsi40(benchmark::State& state) {
    for (auto _ : state) {
        std::string out = Farsi::ToFarsi(kLine8);
        // Keeps the optimiser from dropping the unused result and the work behind it.
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ToFarsi40);

void BM_ToFarsi40_Utf16(benchmark::State& state) {
    for (auto _ : state) {
        std::u16string out = Farsi::ToFarsi(kLine16);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ToFarsi40_Utf16);

}  // namespace
