/*
 * Every draw advances one process-wide state, so all callers share a single sequence and an extra
 * draw anywhere shifts the later ones. The state is seeded from the clock at first use and
 * replaced by InitState or SetState. Nothing locks it, so threads must not draw at the same time.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

namespace {
uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

Random::State Seeded(uint32_t seed) {
    Random::State s;
    for (auto& w : s) w = SplitMix32(seed);
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the all-zero state is a fixed point
    return s;
}

Random::State& G() {
    static Random::State s =
        Seeded(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return s;
}

inline uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

uint32_t Random::NextUInt() {
    auto& s = G();
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

void Random::InitState(int seed) {
    G() = Seeded(static_cast<uint32_t>(seed));
}

float Random::Value() {
    // The shift leaves 24 bits, which a float holds exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first, since b - a can overflow an int.
    uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    uint64_t m = static_cast<uint64_t>(NextUInt()) * range;
    uint32_t low = static_cast<uint32_t>(m);
    // Only a low half under range can be biased, so the modulo is skipped otherwise. For range 6
    // the threshold is 2^32 mod 6 = 4, and low values 0 to 3 are redrawn.
    if (low < range) {
        uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Value() * 2 - 1, Value() * 2 - 1};
        if (p.x * p.x + p.y * p.y <= 1) return p;
    }
}

Random::State Random::GetState() {
    return G();
}
void Random::SetState(const State& s) {
    G() = s;
}

}  // namespace engine
