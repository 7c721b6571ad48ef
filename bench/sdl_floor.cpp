// The floor the game's figures are read against: a minimal SDL2 program that opens the same
// window (1080 x 1920 unless a case says otherwise, SDL's offscreen driver unless the
// environment picks another), draws one full-window texture and 60 tiles, and presents. No
// engine, no art rasterising, no text.
//
//   BM_FloorFrame/W/H/software  one frame: clear, the full-window texture, 60 tile textures
//                               at 90 x 90, present (CPU time)
//   BM_FloorColdStart           SDL start-up, the window, the renderer, the textures made and
//                               one frame presented (wall time), then torn down untimed
//   BM_FloorIdle/W/H            a shown window at rest: one frame drawn, then events polled
//                               each 1/60 s for 5 s; `cpu_share` is the process's CPU time over
//                               that time (bench/idle_cpu.sh runs it in a real X window)
//
// `peak RSS` of this program (run under /usr/bin/time -v with one case) is the memory floor.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct Floor {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backdrop = nullptr;
    SDL_Texture* tile = nullptr;
    int w, h;

    Floor(int width, int height, bool software, bool shown = false) : w(width), h(height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("floor", 0, 0, w, h, shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
        if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = window ? SDL_CreateRenderer(window, -1,
                                               software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
                          : nullptr;
        if (!renderer) return;
        std::vector<Uint32> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] = 0xFF000000u | (y * 255 / h) << 8 | (x * 255 / w);
        backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(backdrop, nullptr, px.data(), w * 4);
        std::vector<Uint32> t(90 * 90, 0xFFF5EBD2u);
        for (int i = 0; i < 90; ++i) t[static_cast<size_t>(i)] = t[static_cast<size_t>(i) * 90] = 0x00000000u;
        tile = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 90, 90);
        SDL_UpdateTexture(tile, nullptr, t.data(), 90 * 4);
        SDL_SetTextureBlendMode(tile, SDL_BLENDMODE_BLEND);
    }
    ~Floor() {
        if (tile) SDL_DestroyTexture(tile);
        if (backdrop) SDL_DestroyTexture(backdrop);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void Frame(int step) {
        SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
        for (int i = 0; i < 60; ++i) {
            SDL_Rect r{(i % 8) * 120 + 40, (i / 8) * 120 + 400 + (step + i * 7) % 60, 90, 90};
            SDL_RenderCopy(renderer, tile, nullptr, &r);
        }
        SDL_RenderPresent(renderer);
    }
};

void BM_FloorFrame(benchmark::State& state) {
    Floor f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    if (!f.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    int step = 0;
    for (auto _ : state) f.Frame(step++);
}
BENCHMARK(BM_FloorFrame)
    ->Args({1080, 1920, 1})
    ->Args({1920, 1080, 1})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->ArgNames({"w", "h", "software"})
    ->Unit(benchmark::kMillisecond);

void BM_FloorColdStart(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto* f = new Floor(1080, 1920, state.range(0) != 0);
        if (!f->renderer) {
            delete f;
            state.SkipWithError(SDL_GetError());
            return;
        }
        f->Frame(0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        delete f;
    }
}
BENCHMARK(BM_FloorColdStart)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("software")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_FloorIdle(benchmark::State& state) {
    Floor f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, true);
    if (!f.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    f.Frame(0);
    double share = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuSeconds();
        auto next = t0;
        while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5)) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        share = (CpuSeconds() - c0) / wall;
        state.SetIterationTime(wall);
    }
    state.counters["cpu_share"] = share;
}
BENCHMARK(BM_FloorIdle)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->ArgNames({"w", "h"})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
