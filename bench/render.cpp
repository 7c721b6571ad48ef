// Cost of the per-frame render work the game leaves to the engine: building the draw list
// for a game-sized board, and simulating a firework's particles.
#include <benchmark/benchmark.h>

#include "engine/backend/headless/Harness.h"
#include "engine/render/DrawList.h"

namespace {
// A board of n tiles as the game builds one: per tile two background sprites and two letters.
void BuildBoard(engine::Harness& h, int tiles) {
    auto* cam = h.world().Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    for (int i = 0; i < tiles; ++i) {
        auto* tile = h.world().Create("tile");
        tile->transform().SetPosition({static_cast<float>(i % 8), static_cast<float>(i / 8), 0});
        for (int k = 0; k < 2; ++k) {
            auto* bg = h.world()
                           .Create("bg", &tile->transform())
                           ->AddComponent<engine::SpriteRenderer>("art/tile.svg");
            bg->sortingOrder = k;
            auto* t = h.world().Create("letter", &tile->transform())->AddComponent<engine::TextMesh>();
            t->text = "س";
            t->sortingOrder = 2 + k;
        }
    }
}
}  // namespace

static void BM_DrawListBoard(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Harness h;
    const int tiles = static_cast<int>(state.range(0));
    BuildBoard(h, tiles);
    for (auto _ : state) benchmark::DoNotOptimize(engine::BuildFrame(h.world()));
    state.SetItemsProcessed(state.iterations() * tiles * 4);
}
BENCHMARK(BM_DrawListBoard)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

// One 60 Hz step of a looping emitter holding about rate × lifetime particles.
static void BM_ParticleStep(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Harness h;
    auto* ps = h.world().Create("Firework")->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = static_cast<float>(state.range(0));
    ps->startLifetime = 2;
    ps->gravityModifier = 0.5f;
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime.SetKeys({{engine::Color::White(), 0}}, {{1, 0}, {0, 1}});
    ps->maxParticles = 100000;
    ps->Play();
    for (int i = 0; i < 180; ++i) ps->Simulate(1.0f / 60);
    for (auto _ : state) ps->Simulate(1.0f / 60);
    state.counters["particles"] = ps->particleCount();
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
