// Cost of one physics step of a full arena: 36 platforms, 35 running bots with active ragdolls at full
// weights and a player; the same with every ragdoll limp; and the same Bullet scene driven directly
// (its bodies, shapes and joints made by hand, moved and driven as ours are, stepping side by side with
// ours toward the targets our animation gives) for the cost of our layer (transform sync, write-back,
// contact reports, components) as the ratio ours_over_raw.
// Goals on one core: at most 0.8 ms per step with the active ragdolls, at most 20 µs per ragdoll, our
// layer at most 1.3 × raw Bullet. A step here is what the frame loop runs per fixed step: every
// component's fixed step (the ragdolls' drives among them) and the physics world's step with its contacts.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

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
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/CapsuleBoxContact.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/JointConstraint.h"
#include "engine/physics/detail/JointFrame.h"
#include "engine/physics/detail/Shapes.h"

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

engine::PhysicsSettings GameLayers() {
    engine::PhysicsSettings settings;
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

    Arena() {
        engine::Log::SetEcho(false);
        engine::Random::Seed(1);
        world.AddSubsystem(before);
        physics = std::make_unique<engine::PhysicsWorld>(world, GameLayers());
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
        for (int i = 0; i < 35; ++i) AddBot(i);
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

    void AddBot(int i) {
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
        engine::GameObject& puppet = world.CreateObject("Puppet", &root.transform());
        puppet.SetLayer(7);
        auto& ragdoll = puppet.AddComponent<engine::ActiveRagdoll>();
        ragdoll.Build(rig);
        for (const auto& m : ragdoll.muscles()) m.rigidbody->SetMass(0.5f);  // as the game's bots
        ragdolls.push_back(&ragdoll);
        botBodies.push_back(&body);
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

void ReportCounts(benchmark::State& state, const Arena& arena) {
    state.counters["bodies"] = arena.physics->bodyCount();
    state.counters["awake"] = arena.physics->awakeBodyCount();
    state.counters["touching"] = arena.physics->touchingPairCount();
}

// Steps before timing: running ragdolls settle into their stride in three seconds; limp ones need longer
// to come to rest where they fell.
int SettleSteps(float weight) {
    return weight > 0 ? 150 : 600;
}

void RunOurs(benchmark::State& state, float weight) {
    Arena arena;
    arena.SetWeights(weight);
    for (int i = 0; i < SettleSteps(weight); ++i) arena.Frame();
    double total = 0;
    for (auto _ : state) {
        const double seconds = arena.Frame();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    ReportCounts(state, arena);
    int suspended = 0;
    for (auto* r : arena.ragdolls)
        for (const auto& m : r->muscles()) suspended += m.joint && m.joint->suspended();
    state.counters["suspended"] = suspended;
    state.counters["us_per_ragdoll"] = total / static_cast<double>(state.iterations()) / 35 * 1e6;
}

void BM_StepActiveRagdolls(benchmark::State& state) {
    RunOurs(state, 1);
}
void BM_StepLimpRagdolls(benchmark::State& state) {
    RunOurs(state, 0);
}
BENCHMARK(BM_StepActiveRagdolls)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_StepLimpRagdolls)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

// --- The same scene on Bullet alone --------------------------------------------------------------------

// The animated pose each ragdoll body of our scene is pulled toward, as the animation left it this frame.
struct Target {
    Vec3 position;
    Quat rotation;
};

struct TargetProbe : engine::Behaviour<TargetProbe> {
    Arena* arena = nullptr;
    std::vector<Target> targets;
    void LateUpdate() override {
        targets.clear();
        for (auto* r : arena->ragdolls)
            for (const auto& m : r->muscles())
                targets.push_back({m.target->position(), m.target->rotation()});
    }
};

// Our damping conversion, written out as a direct Bullet user would.
float Damping(float drag) {
    return drag <= 0 ? 0 : 1 - std::pow(1 + drag * kStep, -1 / kStep);
}

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 V(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat Q(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

Vec3 RotationError(Quat wanted, Quat current) {
    Quat d = wanted * current.Conjugate();
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    const Vec3 v{d.x, d.y, d.z};
    const float s = v.Length();
    return s < 1e-6f ? v * 2.0f : v * (2.0f * std::atan2(s, d.w) / s);
}

Vec3 ClampLength(Vec3 v, float limit) {
    const float l = v.Length();
    return l > limit ? v * (limit / l) : v;
}

struct RawScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // The broadphase our layer uses: the comparison is one of our layer, not of broadphases.
    engine::detail::FlatBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    engine::detail::DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<engine::detail::BuiltShape> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    struct Driven {
        btRigidBody* body;
        int parent;     // index into driven, -1 for a ragdoll's root
        Vec3 comLocal;  // centre of mass in the body's frame
    };
    std::vector<Driven> driven;  // every ragdoll body, in recording order
    struct Ragdoll {
        std::vector<btTypedConstraint*> joints;
        bool held = true;  // its joints are in the world
    };
    std::vector<Ragdoll> ragdolls;
    std::vector<btRigidBody*> moved;  // bot bodies then the player, in recording order
    std::vector<Vec3> offsets;        // centre-of-mass offset of each moved body
    std::vector<Vec3> lastTargets;
    std::vector<Quat> lastRotations;
    bool hasLast = false;
    int fullSteps = 0;

    ~RawScene() {
        for (auto& c : constraints) dynamics.removeConstraint(c.get());  // a no-op for those out of the world
        for (auto& b : bodies) dynamics.removeRigidBody(b.get());
        for (auto& s : statics) dynamics.removeCollisionObject(s.get());
    }

    // A body like the physics world makes for this object, at its current pose.
    btRigidBody* AddBody(engine::GameObject& go, const engine::LayerMatrix& layers) {
        const engine::Rigidbody& rb = *go.GetComponent<engine::Rigidbody>();
        std::vector<engine::ColliderShape> parts;
        for (const auto& c : go.GetComponents<engine::Collider>())
            parts.push_back(c->Shape(go.transform().lossyScale()));
        engine::detail::BuiltShape& shape = shapes.emplace_back(engine::detail::BuildShape(parts));
        const float mass = rb.isKinematic() ? 0 : rb.mass();
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        const Quat r = go.transform().rotation();
        body->setWorldTransform(btTransform(Bt(r), Bt(go.transform().position() + r * shape.offset)));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        if (rb.isKinematic())
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setDamping(Damping(rb.drag()), Damping(rb.angularDrag()));
        const int c = rb.constraints();
        body->setLinearFactor({(c & 2) ? 0.0f : 1.0f, (c & 4) ? 0.0f : 1.0f, (c & 8) ? 0.0f : 1.0f});
        body->setAngularFactor({(c & 16) ? 0.0f : 1.0f, (c & 32) ? 0.0f : 1.0f, (c & 64) ? 0.0f : 1.0f});
        body->setSleepingThresholds(rb.sleepLinearSpeed(), rb.sleepAngularSpeed());
        if (rb.freezeRotation()) body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        if (mass > 0) {
            body->setCcdMotionThreshold(std::max(shape.minExtent, 0.25f));
            body->setCcdSweptSphereRadius(shape.minExtent * 0.8f);
        }
        int mask = 0;
        for (int l = 0; l < 32; ++l)
            if (layers.Collides(go.layer(), l)) mask |= 1 << l;
        dynamics.addRigidBody(body.get(), 1 << go.layer(), mask);
        if (!rb.useGravity() || mass == 0) body->setGravity({0, 0, 0});
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    void AddStatic(engine::GameObject& go, const engine::LayerMatrix& layers) {
        const auto collider = go.GetComponent<engine::Collider>();
        engine::detail::BuiltShape& shape =
            shapes.emplace_back(engine::detail::BuildShape({collider->Shape(Vec3::One())}));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.shape.get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(go.transform().position())));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        int mask = 0;
        for (int l = 0; l < 32; ++l)
            if (layers.Collides(go.layer(), l)) mask |= 1 << l;
        dynamics.addCollisionObject(object.get(), 1 << go.layer(), mask);
        statics.push_back(std::move(object));
    }

    // Built from a fresh arena before its first step: every body at its starting pose, so the joints take
    // the same rest frames ours do.
    explicit RawScene(Arena& arena) {
        const engine::LayerMatrix& layers = arena.physics->layers();
        // Our contact generator is part of the setup a direct user would copy, not of our layer's cost.
        engine::detail::RegisterCapsuleBoxContacts(dispatcher);
        dynamics.setGravity({0, -9.81f, 0});
        dynamics.getSolverInfo().m_numIterations = engine::PhysicsSettings{}.solverIterations;
        // Our joint types solve in every pass, as the world's solver is told to run them all.
        dynamics.getSolverInfo().m_leastSquaresResidualThreshold = -1;
        dynamics.setForceUpdateAllAabbs(false);
        AddStatic(*arena.world.Find("Water"), layers);
        for (const auto& t : arena.world.roots())
            if (t->name() == "Platform") AddBody(t->gameObject(), layers);
        for (auto* b : arena.botBodies) {
            moved.push_back(AddBody(b->gameObject(), layers));
            offsets.push_back(b->gameObject().GetComponent<engine::CapsuleCollider>()->center());
        }
        moved.push_back(AddBody(*arena.player, layers));
        offsets.push_back(arena.player->GetComponent<engine::CapsuleCollider>()->center());
        for (auto* r : arena.ragdolls) {
            const size_t first = driven.size();
            Ragdoll& group = ragdolls.emplace_back();
            for (const auto& m : r->muscles()) {
                btRigidBody* body = AddBody(m.rigidbody->gameObject(), layers);
                const Vec3 com = shapes.back().offset;
                driven.push_back({body, m.parent < 0 ? -1 : static_cast<int>(first) + m.parent, com});
                if (m.parent < 0) continue;
                const engine::Joint& j = *m.joint;
                btRigidBody* parent = driven[first + static_cast<size_t>(m.parent)].body;
                const Vec3 parentCom = driven[first + static_cast<size_t>(m.parent)].comLocal;
                // Frames: the joint at this body's origin, axes from the rig; the parent's side where it is
                // now.
                const Quat frame = engine::detail::JointFrameRotation(j.axis(), j.secondaryAxis(),
                                                                      j.type() == engine::Joint::Type::Hinge);
                const Quat own = m.rigidbody->transform().rotation();
                const Vec3 ownPos = m.rigidbody->transform().position();
                const engine::Transform& pt =
                    r->muscles()[static_cast<size_t>(m.parent)].rigidbody->transform();
                const Quat inv = pt.rotation().Conjugate();
                const btTransform frameA(Bt(frame), Bt(-com));
                const btTransform frameB(Bt(inv * own * frame),
                                         Bt(inv * (ownPos - pt.position()) - parentCom));
                // Our constraint types, like our contact generator: part of what a direct user would copy.
                btTypedConstraint* c;
                constexpr float rad = engine::kDeg2Rad;
                if (j.type() == engine::Joint::Type::Hinge)
                    c = new engine::detail::HingeConstraint(*body, *parent, frameA, frameB,
                                                            dynamics.getSolverInfo(), j.low() * rad,
                                                            j.high() * rad);
                else
                    c = new engine::detail::ConeTwistConstraint(*body, *parent, frameA, frameB,
                                                                dynamics.getSolverInfo(), j.swing1() * rad,
                                                                j.swing2() * rad, j.twist() * rad);
                dynamics.addConstraint(c, true);
                constraints.emplace_back(c);
                group.joints.push_back(c);
            }
        }
    }

    // One step: move the bodies as our components did in the frame before (`frames` frames ago from the
    // start), drive the ragdolls toward their targets, step.
    void Step(long frames, const std::vector<Target>& targets, float weight) {
        for (size_t i = 0; frames > 0 && i < moved.size(); ++i) {
            btRigidBody* b = moved[i];
            Vec3 p;
            Quat r;
            OnCircle(static_cast<int>(i), frames, p, r);
            p.y = b->getWorldTransform().getOrigin().y() - offsets[i].y;
            const btTransform pose(Bt(r), Bt(p + r * offsets[i]));
            b->setWorldTransform(pose);
            b->setInterpolationWorldTransform(pose);
            b->activate(true);
        }
        // As ours: joints rest after ten steps at full pin weight.
        fullSteps = weight >= 1 ? fullSteps + 1 : 0;
        const bool hold = fullSteps <= 10;
        for (Ragdoll& g : ragdolls) {
            if (hold != g.held)
                for (btTypedConstraint* c : g.joints) {
                    if (hold)
                        dynamics.addConstraint(c, true);
                    else
                        dynamics.removeConstraint(c);
                }
            g.held = hold;
        }
        if (weight > 0 && targets.size() == driven.size()) {
            lastTargets.resize(driven.size());
            lastRotations.resize(driven.size());
            const float strength = 0.5f, muscleStrength = 0.6f;
            for (size_t i = 0; i < driven.size(); ++i) {
                const Driven& d = driven[i];
                btRigidBody* b = d.body;
                b->activate(true);
                const Quat current = Q(b->getWorldTransform().getRotation());
                Vec3 spin = V(b->getAngularVelocity());
                if (weight < 1 && d.parent >= 0) {
                    const btRigidBody* p = driven[static_cast<size_t>(d.parent)].body;
                    const Quat relative =
                        targets[static_cast<size_t>(d.parent)].rotation.Conjugate() * targets[i].rotation;
                    const Vec3 wanted =
                        V(p->getAngularVelocity()) +
                        ClampLength(
                            RotationError(Q(p->getWorldTransform().getRotation()) * relative, current) *
                                (muscleStrength / kStep),
                            30);
                    spin += (wanted - spin) * weight;
                }
                Vec3 turn = hasLast ? RotationError(targets[i].rotation, lastRotations[i]) / kStep : Vec3{};
                if (turn.Length() > 30) turn = {};
                spin += (ClampLength(RotationError(targets[i].rotation, current) * (strength / kStep) + turn,
                                     30) -
                         spin) *
                        weight;
                lastRotations[i] = targets[i].rotation;
                const Vec3 com = V(b->getCenterOfMassPosition());
                const Vec3 targetCom = targets[i].position + targets[i].rotation * d.comLocal;
                Vec3 lead = hasLast ? (targetCom - lastTargets[i]) / kStep : Vec3{};
                if (lead.Length() > 12) lead = {};
                const Vec3 wanted = ClampLength((targetCom - com) * (strength / kStep), 12) + lead -
                                    Vec3{0, -9.81f, 0} * kStep;
                const Vec3 v = V(b->getLinearVelocity());
                b->setLinearVelocity(Bt(v + (wanted - v) * weight));
                b->setAngularVelocity(Bt(spin));
                lastTargets[i] = targetCom;
            }
            hasLast = true;
        }
        dynamics.stepSimulation(kStep, 0, kStep);
    }
};

// Our scene and the raw one side by side, a step of each in turn, the raw one driven toward the targets our
// animation gave: both see the same load from the rest of the machine, so their ratio holds steady.
void RunSideBySide(benchmark::State& state, float weight) {
    Arena arena;
    RawScene raw(arena);
    arena.SetWeights(weight);
    auto& probe = arena.world.CreateObject("Probe").AddComponent<TargetProbe>();
    probe.arena = &arena;
    long frames = 0;
    auto both = [&](double& ours, double& bullet) {
        const auto t0 = Clock::now();
        raw.Step(frames, probe.targets, weight);
        bullet = std::chrono::duration<double>(Clock::now() - t0).count();
        ours = arena.Frame();
        ++frames;
    };
    double ours = 0, bullet = 0, oursTotal = 0, rawTotal = 0;
    for (int i = 0; i < SettleSteps(weight); ++i) both(ours, bullet);
    for (auto _ : state) {
        both(ours, bullet);
        oursTotal += ours;
        rawTotal += bullet;
        state.SetIterationTime(bullet);
    }
    int awake = 0;
    for (const auto& b : raw.bodies) awake += b->isActive() && !b->isStaticOrKinematicObject();
    const auto n = static_cast<double>(state.iterations());
    state.counters["awake"] = awake;
    state.counters["raw_us"] = rawTotal / n * 1e6;
    state.counters["ours_us"] = oursTotal / n * 1e6;
    state.counters["ours_over_raw"] = oursTotal / rawTotal;
}

void BM_RawBulletActiveRagdolls(benchmark::State& state) {
    RunSideBySide(state, 1);
}
void BM_RawBulletLimpRagdolls(benchmark::State& state) {
    RunSideBySide(state, 0);
}
BENCHMARK(BM_RawBulletActiveRagdolls)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_RawBulletLimpRagdolls)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
