// Mixer cost per device buffer (1024 frames, about 23 ms of sound) by voice count, and the cost of
// loading the music loop. The device thread must mix a buffer in a small fraction of its 23 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace {

void BM_MixBuffer(benchmark::State& state) {
    engine::Mixer mixer;
    const auto clip = engine::AudioClip::FromSamples("noise", std::vector<float>(2 * 44100, 0.01f));
    for (int64_t i = 0; i < state.range(0); ++i) mixer.Play(clip, 0.5f, true);
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(static_cast<int64_t>(engine::Mixer::kMaxVoices));

void BM_LoadMusic(benchmark::State& state) {
    const auto path = std::filesystem::path(MATCHFALL_SOURCE_DIR) / "content" / "sounds" / "music.wav";
    for (auto _ : state) {
        const engine::ClipLoad load = engine::AudioClip::Load(path);
        if (!load) {
            state.SkipWithError(load.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(load.clip.get());
    }
}
BENCHMARK(BM_LoadMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
