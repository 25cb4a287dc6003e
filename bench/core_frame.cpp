// Cost of the frame loop per item: components with an empty per-frame step, and running sequences
// resumed every frame. Goals: at most 20 ns per component, at most 100 ns per sequence.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

struct Empty : engine::Behaviour<Empty> {
    void Update() override {}
};

struct Looper : engine::Behaviour<Looper> {
    engine::Sequence Loop() {
        for (;;) co_await engine::NextFrame{};
    }
};

void BM_FramePerComponent(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateObject("c").AddComponent<Empty>();
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    // Each object also carries its transform, which the loop visits too.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FramePerComponent)->Arg(10000);

void BM_FramePerSequence(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    Looper& host = world.CreateObject("host").AddComponent<Looper>();
    for (int i = 0; i < count; ++i) host.StartCoroutine(host.Loop());
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FramePerSequence)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
