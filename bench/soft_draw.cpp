// The software renderer's own draws of ambient art at the size it has at 1080x1920: a sun's
// rays turned a frame's step each time (ring:1 passing over the pixels outside their ring), a
// round glow scaled to a pulse's sizes.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/SoftDraw.h"

using namespace engine::sdl;

namespace {

constexpr int kScreenW = 1080, kScreenH = 1920;

// Square art of `size` whose texel at distance r (a share of half the side) and angle a
// from the centre is texel(r, a).
template <class Texel>
std::vector<Uint32> Round(int size, Texel texel) {
    std::vector<Uint32> art(static_cast<size_t>(size) * size, 0);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            art[static_cast<size_t>(y * size + x)] =
                texel(std::sqrt(dx * dx + dy * dy) / c, std::atan2(dy, dx));
        }
    return art;
}

// Twelve rays around a clear middle, as the sun's art.
std::vector<Uint32> Rays(int size) {
    return Round(size, [](float r, float angle) {
        float a = angle / (2 * 3.14159265f) * 12;
        a -= std::floor(a);
        const float half = 0.04f + 0.05f * (0.94f - r) / 0.4f;  // wider inside
        return r > 0.55f && r < 0.94f && std::fabs(a - 0.5f) < half ? 0xFFFFD34Du : 0u;
    });
}

// A round glow fading out to its rim, as the map's.
std::vector<Uint32> Glow(int size) {
    return Round(size, [](float r, float) {
        return r < 1 ? static_cast<Uint32>(230 * (1 - r)) << 24 | 0xFFE066u : 0u;
    });
}

struct Screen {
    std::vector<Uint32> pixels = std::vector<Uint32>(static_cast<size_t>(kScreenW) * kScreenH, 0xFF6FB7E8u);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kScreenW, kScreenH, 32, kScreenW * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    ~Screen() { SDL_FreeSurface(s); }
};

void BM_TurnedRays(benchmark::State& state) {
    constexpr int kSize = 260;
    const std::vector<Uint32> art = Rays(kSize);
    RasterSource src{art.data(), kSize * 4, kSize, kSize};
    if (state.range(0)) src.ring = RingOf(src);  // passing over what lies outside the rays' ring
    Screen screen;
    const SDL_Rect clip{0, 0, kScreenW, kScreenH};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    float angle = 0;
    for (auto _ : state) {
        angle += 0.7f * 3.14159265f / 180;  // a frame of the sun's turn
        SDL_Vertex v[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const float c = std::cos(angle) * kSize / 2, s = std::sin(angle) * kSize / 2;
        for (int i = 0; i < 4; ++i) {
            v[i].position = {900 + corners[i][0] * c - corners[i][1] * s,
                             240 + corners[i][0] * s + corners[i][1] * c};
            v[i].tex_coord = {(corners[i][0] + 1) / 2, (corners[i][1] + 1) / 2};
            v[i].color = {255, 255, 255, 255};
        }
        RasterTriangles(screen.s, clip, &src, {255, 255, 255, 255}, v, indices, 6);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    state.counters["px_per_s"] = benchmark::Counter(static_cast<double>(kSize) * kSize * 2,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TurnedRays)->ArgName("ring")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ScaledGlow(benchmark::State& state) {
    constexpr int kArt = 512;
    const std::vector<Uint32> art = Glow(kArt);
    const RasterSource src{art.data(), kArt * 4, kArt, kArt};
    Screen screen;
    const SDL_Rect clip{0, 0, kScreenW, kScreenH};
    int step = 0;
    for (auto _ : state) {
        const int size = 400 + (step++ % 93);  // the glow's pulse
        ScaledCopy(screen.s, clip, {540 - size / 2, 960 - size / 2, size, size}, src, {0, 0, kArt, kArt},
                   {255, 255, 255, 255}, true);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
}
BENCHMARK(BM_ScaledGlow)->Unit(benchmark::kMicrosecond);

}  // namespace
