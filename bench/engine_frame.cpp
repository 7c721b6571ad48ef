// Cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include "engine/backend/headless/Harness.h"

namespace {
struct Idle : engine::Behaviour {
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
};
}  // namespace

// One frame with 1,000 active behaviours whose hooks do nothing.
static void BM_FrameIdle1000(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Harness h;
    for (int i = 0; i < 1000; ++i) h.world().Create("idle")->AddComponent<Idle>();
    h.Step();
    for (auto _ : state) h.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameIdle1000)->Unit(benchmark::kMicrosecond);
