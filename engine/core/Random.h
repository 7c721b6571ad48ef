// The process-wide random generator.
//
// Algorithm: xoshiro128** (Blackman and Vigna), 128 bits of state, seeded from one
// integer through four steps of splitmix32. Only integer operations are used and every
// draw maps bits to numbers by fixed formulas, so a seed gives the same sequence on
// every platform and compiler.
//   Value()          = (next >> 8) / (2^24 - 1): uniform in [0, 1], both ends reachable
//   Range(a, b) int  = a + bounded(b - a), bounded by Lemire's multiply-shift with
//                      rejection: uniform in [a, b - 1]; a when b <= a
//   Range(a, b) float = a + (b - a) * Value(): in [a, b]
//   InsideUnitCircle = (2U - 1, 2U - 1) drawn until its length is at most 1
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
  public:
    using State = std::array<uint32_t, 4>;
    static void InitState(int seed);
    static float Value();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static Vector2 InsideUnitCircle();
    static uint32_t NextUInt();
    static State GetState();
    static void SetState(const State& s);
};

}  // namespace engine
