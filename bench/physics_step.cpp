// Cost of one physics step of a full arena: 36 platforms, 35 running bots and a player, each bot with its
// active ragdoll, at full weights (BM_StepActiveRagdolls) or limp (BM_StepLimpRagdolls), with the game's
// solver passes. Three copies of the scene step in turn, so that they share the machine's load:
//   ours: our physics pieces, the game's setting; its step time is the benchmark's time.
//   stock: the same scene on Bullet's own pieces (its tree broadphase, world, contacts, cone-twist and
//     hinge constraints) behind the same physics world; ours_over_stock = ours / stock (goal: at most 0.8).
//   bare: ours without the ragdolls; us_per_ragdoll = (ours − bare) / 35 (goal: at most 20 µs).
// A step here is what the frame loop runs per fixed step: every component's fixed step (the ragdolls'
// drives among them) and the physics world's step with its contacts (goal: ours at most 0.8 ms active).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/AnimationSet.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"

namespace {

using engine::Quat;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kGrid = 6;
constexpr float kSpacing = 3.0f;
constexpr float kCircle = 0.8f;  // radius each bot runs around its platform's centre
constexpr float kSpeed = 2.0f;   // a bot's walking speed

const engine::AnimationSet& Animation() {
    static const engine::AnimationSet set = [] {
        auto loaded = engine::AnimationSet::Load(MATCHFALL_SOURCE_DIR "/content/anim");
        if (!loaded) throw std::runtime_error(loaded.error());
        return std::move(loaded).value();
    }();
    return set;
}

// The game's headless physics on the given pieces.
engine::PhysicsSettings GamePhysics(const engine::PhysicsPieces& pieces) {
    engine::PhysicsSettings settings = engine::Application::GamePhysics(true);
    settings.pieces = pieces;
    auto layers = engine::LayerMatrix::Load(MATCHFALL_SOURCE_DIR "/content/physics/layers.json");
    if (!layers) throw std::runtime_error(layers.error());
    settings.layers = layers.value();
    return settings;
}

Vec3 PlatformCentre(int i) {
    return {(static_cast<float>(i % kGrid) - 2.5f) * kSpacing, 0,
            (static_cast<float>(i / kGrid) - 2.5f) * kSpacing};
}

// Where a circling body is at a step, and which way it faces.
void OnCircle(int i, long step, Vec3& position, Quat& rotation) {
    const float a = static_cast<float>(step) * kSpeed * kStep / kCircle + static_cast<float>(i);
    const Vec3 c = PlatformCentre(i);
    position = {c.x + kCircle * std::sin(a), 0, c.z + kCircle * std::cos(a)};
    rotation = Quat::LookRotation({std::cos(a), 0, -std::sin(a)});
}

// Steers a bot's body around its circle as the bots do: move-position and move-rotation every frame.
struct Circler : engine::Behaviour<Circler> {
    int index = 0;
    long step = 0;
    engine::Ref<engine::Rigidbody> body;
    void Update() override {
        Vec3 p;
        Quat r;
        OnCircle(index, ++step, p, r);
        body->MovePosition({p.x, body->position().y, p.z});
        body->MoveRotation(r);
    }
};

// The player moves its transform directly, as joystick movement does.
struct Runner : engine::Behaviour<Runner> {
    long step = 0;
    void Update() override {
        Vec3 p;
        Quat r;
        OnCircle(35, ++step, p, r);
        transform().SetPosition({p.x, transform().position().y, p.z});
        transform().SetRotation(r);
    }
};

// Marks the start of a frame and the end of its physics step, for timing the step alone.
struct Stopwatch : engine::Subsystem {
    Clock::time_point* mark;
    bool start;
    Stopwatch(Clock::time_point* m, bool s) : mark(m), start(s) {}
    void Input() override {
        if (start) *mark = Clock::now();
    }
    void FixedStep(float) override {
        if (!start) *mark = Clock::now();
    }
};

struct Arena {
    engine::World world;
    Clock::time_point begin, end;
    Stopwatch before{&begin, true};
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::AnimationSystem> animation;
    Stopwatch after{&end, false};
    std::vector<engine::ActiveRagdoll*> ragdolls;
    std::vector<engine::Rigidbody*> botBodies;
    engine::GameObject* player = nullptr;

    Arena(const engine::PhysicsPieces& pieces, bool withRagdolls) {
        engine::Log::SetEcho(false);
        engine::Random::Seed(1);
        world.AddSubsystem(before);
        physics = std::make_unique<engine::PhysicsWorld>(world, GamePhysics(pieces));
        animation = std::make_unique<engine::AnimationSystem>(world);
        world.AddSubsystem(after);

        engine::GameObject& water = world.CreateObject("Water");
        water.SetLayer(4);
        water.transform().SetPosition({0, -4, 0});
        auto& zone = water.AddComponent<engine::BoxCollider>();
        zone.SetSize({60, 2, 60});
        zone.SetTrigger(true);
        for (int i = 0; i < kGrid * kGrid; ++i) {
            engine::GameObject& platform = world.CreateObject("Platform");
            platform.SetLayer(9);
            platform.transform().SetPosition(PlatformCentre(i) + Vec3{0, -0.3f, 0});
            auto& body = platform.AddComponent<engine::Rigidbody>();
            body.SetKinematic(true);
            body.SetUseGravity(false);
            platform.AddComponent<engine::BoxCollider>().SetSize({2.6f, 0.6f, 2.6f});
        }
        for (int i = 0; i < 35; ++i) AddBot(i, withRagdolls);
        player = &world.CreateObject("Player");
        Vec3 p;
        Quat r;
        OnCircle(35, 0, p, r);
        player->transform().SetPosition(p);
        auto& body = player->AddComponent<engine::Rigidbody>();
        body.SetConstraints(-5);
        auto& capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.6f);
        capsule.SetCenter({0, 0.8f, 0});
        player->AddComponent<Runner>();
    }

    void AddBot(int i, bool withRagdoll) {
        Vec3 p;
        Quat r;
        OnCircle(i, 0, p, r);
        engine::GameObject& root = world.CreateObject("Bot");
        root.transform().SetPositionAndRotation(p, r);
        engine::GameObject& model = world.CreateObject("Model", &root.transform());
        model.SetLayer(6);
        auto& rig = model.AddComponent<engine::HumanoidRig>();
        rig.Build(Animation().rig);
        auto& animator = model.AddComponent<engine::Animator>();
        animator.SetController(Animation().controller);
        animator.SetTrigger("IsRun");
        animator.SetInteger("RunType", 1 + i % 4);
        auto& body = model.AddComponent<engine::Rigidbody>();
        body.SetMass(60);
        body.SetConstraints(engine::Rigidbody::FreezeRotation);
        auto& capsule = model.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.25f);
        capsule.SetHeight(1.6f);
        capsule.SetCenter({0, 0.8f, 0});
        auto& circler = root.AddComponent<Circler>();
        circler.index = i;
        circler.body = engine::Ref<engine::Rigidbody>(body);
        botBodies.push_back(&body);
        if (!withRagdoll) return;
        engine::GameObject& puppet = world.CreateObject("Puppet", &root.transform());
        puppet.SetLayer(7);
        auto& ragdoll = puppet.AddComponent<engine::ActiveRagdoll>();
        ragdoll.Build(rig);
        for (const auto& m : ragdoll.muscles()) m.rigidbody->SetMass(0.5f);  // as the game's bots
        ragdolls.push_back(&ragdoll);
    }

    void SetWeights(float w) {
        for (auto* r : ragdolls) {
            r->muscleWeight = w;
            r->pinWeight = w;
        }
    }

    // One frame of one fixed step; returns the seconds its physics step took.
    double Frame() {
        world.Frame(kStep);
        return std::chrono::duration<double>(end - begin).count();
    }
};

// Steps before timing: running ragdolls settle into their stride in three seconds; limp ones need longer
// to come to rest where they fell.
int SettleSteps(float weight) {
    return weight > 0 ? 150 : 600;
}

void Run(benchmark::State& state, float weight) {
    Arena ours(engine::PhysicsPieces::Ours(), true);
    Arena stock(engine::PhysicsPieces::Bullets(), true);
    Arena bare(engine::PhysicsPieces::Ours(), false);
    Arena* arenas[] = {&ours, &stock, &bare};
    for (Arena* arena : arenas) arena->SetWeights(weight);
    double seconds[3] = {};  // ours, stock, bare
    for (int i = 0; i < SettleSteps(weight); ++i)
        for (Arena* arena : arenas) arena->Frame();
    for (auto _ : state) {
        const double step = ours.Frame();
        seconds[0] += step;
        seconds[1] += stock.Frame();
        seconds[2] += bare.Frame();
        state.SetIterationTime(step);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = seconds[0] / n * 1e6;
    state.counters["stock_us"] = seconds[1] / n * 1e6;
    state.counters["ours_over_stock"] = seconds[0] / seconds[1];
    state.counters["us_per_ragdoll"] = (seconds[0] - seconds[2]) / n / 35 * 1e6;
    state.counters["bodies"] = ours.physics->bodyCount();
    state.counters["awake"] = ours.physics->awakeBodyCount();
    state.counters["stock_awake"] = stock.physics->awakeBodyCount();
    state.counters["touching"] = ours.physics->touchingPairCount();
    int suspended = 0;
    for (auto* r : ours.ragdolls)
        for (const auto& m : r->muscles()) suspended += m.joint && m.joint->suspended();
    state.counters["suspended"] = suspended;
}

void BM_StepActiveRagdolls(benchmark::State& state) {
    Run(state, 1);
}
void BM_StepLimpRagdolls(benchmark::State& state) {
    Run(state, 0);
}
BENCHMARK(BM_StepActiveRagdolls)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_StepLimpRagdolls)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
