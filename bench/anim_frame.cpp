// Cost of the animation phase on the shipped rig, clips and controller:
//   BM_PoseRigs/N: N character models running (the roaming bots of a round), each animator posing its
//     rig once per 1/60 s frame; ns_per_rig is the cost of one animator's frame.
//   BM_PoseRigsBlending/N/D: the same with every model changing its run every quarter second, so that
//     nearly every frame of every model blends two clips; D 1 in a drawn world, 0 in a headless one where
//     nothing reads the rigs (the state machines alone, and the poses an interrupted blend starts from).
//   BM_KickedRagdollPhases/N: N kicked models whose active ragdolls are awake: per frame the animation
//     phase (bones restored, rigs posed, targets captured) and the render phase (bodies shown on bones).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/AnimationSet.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const engine::AnimationSet& Animation() {
    static const engine::AnimationSet set = [] {
        auto loaded = engine::AnimationSet::Load(std::string(MATCHFALL_SOURCE_DIR) + "/content/anim");
        if (!loaded) throw std::runtime_error(loaded.error());
        return std::move(loaded).value();
    }();
    return set;
}

// Character models spread over a board, each running one of the runs at its own phase.
struct Crowd {
    engine::World world;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::AnimationSystem> animation;
    std::vector<engine::Animator*> animators;
    std::vector<engine::HumanoidRig*> rigs;

    explicit Crowd(int count, bool withPhysics = false, bool drawn = true) {
        engine::Log::SetEcho(false);
        if (withPhysics) physics = std::make_unique<engine::PhysicsWorld>(world);
        animation = std::make_unique<engine::AnimationSystem>(world, engine::AnimationSettings{drawn});
        for (int i = 0; i < count; ++i) {
            engine::GameObject& model = world.CreateObject("Bot " + std::to_string(i));
            model.transform().SetPosition({static_cast<float>(i % 6) * 3, 0, static_cast<float>(i / 6) * 3});
            auto& rig = model.AddComponent<engine::HumanoidRig>();
            rig.Build(Animation().rig);
            auto& animator = model.AddComponent<engine::Animator>();
            animator.SetController(Animation().controller);
            animator.Play("Run " + std::to_string(1 + i % 6), static_cast<float>(i % 7) / 7);
            animators.push_back(&animator);
            rigs.push_back(&rig);
        }
    }
};

void ReportPerRig(benchmark::State& state, int count) {
    state.counters["ns_per_rig"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PoseRigs(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count);
    for (int i = 0; i < 60; ++i) crowd.animation->Animate(kFrame);
    for (auto _ : state) crowd.animation->Animate(kFrame);
    ReportPerRig(state, count);
}
BENCHMARK(BM_PoseRigs)->Arg(35)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PoseRigsBlending(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, false, state.range(1) != 0);
    int frame = 0;
    for (auto _ : state) {
        // Each model picks its next run at its own frame of every quarter second (the blends last 0.15 s).
        for (int i = 0; i < count; ++i)
            if ((frame + i) % 15 == 0) {
                crowd.animators[static_cast<size_t>(i)]->SetTrigger("IsRun");
                crowd.animators[static_cast<size_t>(i)]->SetInteger("RunType", 1 + (frame / 15 + i) % 6);
            }
        crowd.animation->Animate(kFrame);
        ++frame;
    }
    ReportPerRig(state, count);
}
BENCHMARK(BM_PoseRigsBlending)->Args({35, 1})->Args({35, 0})->Unit(benchmark::kMicrosecond);

void BM_KickedRagdollPhases(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, true);
    for (engine::HumanoidRig* rig : crowd.rigs) {
        engine::GameObject& puppet = crowd.world.CreateObject("Puppet");
        puppet.AddComponent<engine::ActiveRagdoll>().Build(*rig);
    }
    crowd.world.Frame(kFrame);  // the bodies enter the physics world
    for (auto _ : state) {
        crowd.animation->Animate(kFrame);
        crowd.animation->Render();
    }
    ReportPerRig(state, count);
}
BENCHMARK(BM_KickedRagdollPhases)->Arg(35)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
