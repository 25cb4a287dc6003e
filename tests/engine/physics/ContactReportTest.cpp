// Contact reports: once per contact start or end, to every enabled component of each object, never for a
// layer pair the matrix switches off, and safe when a callback moves, creates or destroys bodies.
#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collision.h"

using namespace physics_test;
using engine::Collider;
using engine::Collision;
using engine::Vec3;

namespace {

struct Recorder : engine::Behaviour<Recorder> {
    int collisions = 0, enters = 0, stays = 0, exits = 0;
    std::vector<std::string> others;         // every object reported, in order
    std::vector<std::string> triggerOthers;  // those of trigger enters
    Collision last;
    std::function<void(Recorder&)> onCollision;
    std::function<void(Recorder&, Collider&)> onTrigger;

    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        last = c;
        if (c.gameObject) others.push_back(c.gameObject->name());
        if (onCollision) onCollision(*this);
    }
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        others.push_back(other.gameObject().name());
        triggerOthers.push_back(other.gameObject().name());
        if (onTrigger) onTrigger(*this, other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

TEST_F(PhysicsTest, TriggerEnterAndExitAreReportedOncePerOverlap) {
    engine::GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, Motion::Static);
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    engine::GameObject& ball = Ball("Ball", {0, 4, 0}, 0.25f, Motion::Dynamic);
    auto& ballLog = ball.AddComponent<Recorder>();

    // Falls through the zone: one enter, stays while inside, one exit.
    Simulate(2);
    for (Recorder* r : {&zoneLog, &ballLog}) {
        EXPECT_EQ(r->enters, 1);
        EXPECT_EQ(r->exits, 1);
        EXPECT_GT(r->stays, 3);
        EXPECT_EQ(r->collisions, 0);  // a trigger never collides
    }
    EXPECT_EQ(zoneLog.others, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballLog.others, std::vector<std::string>{"Zone"});

    // Thrown back up through it: a second overlap, a second enter and exit.
    ball.transform().SetPosition({0, -3, 0});
    Body(ball).SetVelocity({0, 12, 0});
    Simulate(0.6f);
    EXPECT_EQ(zoneLog.enters, 2);
    EXPECT_EQ(zoneLog.exits, 2);
}

TEST_F(PhysicsTest, BodyRestingInsideATriggerStaysWithoutNewEnters) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, Motion::Static);
    engine::GameObject& zone = Box("Zone", {0, 0.5f, 0}, {3, 1, 3}, Motion::Static);
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    engine::GameObject& crate = Box("Crate", {0, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic);
    auto& crateLog = crate.AddComponent<Recorder>();
    Simulate(5);  // long enough to fall asleep
    EXPECT_TRUE(Body(crate).IsSleeping());
    EXPECT_EQ(zoneLog.enters, 1);
    EXPECT_EQ(zoneLog.exits, 0);
    EXPECT_EQ(crateLog.collisions, 1);  // with the ground, once
}

TEST_F(PhysicsTest, LayerPairSwitchedOffReportsNothing) {
    engine::LayerMatrix layers;
    layers.Set(3, 9, false);
    physics.SetLayers(layers);
    engine::GameObject& ground = Box("Ground", {0, 0, 0}, {10, 1, 10}, Motion::Static, 3);
    auto& groundLog = ground.AddComponent<Recorder>();
    engine::GameObject& zone = Box("Zone", {0, 2, 0}, {2, 1, 2}, Motion::Static, 3);
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    engine::GameObject& ghost = Box("Ghost", {0, 4, 0}, {1, 1, 1}, Motion::Dynamic, 9);
    auto& ghostLog = ghost.AddComponent<Recorder>();
    engine::GameObject& crate = Box("Crate", {3, 4, 0}, {1, 1, 1}, Motion::Dynamic, 0);
    auto& crateLog = crate.AddComponent<Recorder>();

    Simulate(2);
    EXPECT_LT(ghost.transform().position().y, -5.0f);  // fell through the ground
    EXPECT_EQ(ghostLog.collisions + ghostLog.enters + ghostLog.exits, 0);
    EXPECT_EQ(zoneLog.enters, 0);
    EXPECT_EQ(groundLog.collisions, 1);  // the crate on layer 0 did land
    EXPECT_EQ(crateLog.collisions, 1);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f);

    // Moving an object to a switched-off layer ends its contacts; it falls through.
    crate.SetLayer(9);
    Simulate(1);
    EXPECT_LT(crate.transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, CollisionEnterReachesEveryComponentOfBothObjects) {
    engine::GameObject& ground = Box("Ground", {0, 0, 0}, {10, 1, 10}, Motion::Static);
    auto& groundLog = ground.AddComponent<Recorder>();
    engine::GameObject& crate = Box("Crate", {0, 2, 0}, {1, 1, 1}, Motion::Dynamic);
    auto& first = crate.AddComponent<Recorder>();
    auto& second = crate.AddComponent<Recorder>();
    auto& switchedOff = crate.AddComponent<Recorder>();
    switchedOff.SetEnabled(false);

    Simulate(2);
    EXPECT_EQ(first.collisions, 1);
    EXPECT_EQ(second.collisions, 1);
    EXPECT_EQ(switchedOff.collisions, 0);
    EXPECT_EQ(groundLog.collisions, 1);

    // Seen from the crate: the ground, its collider, contacts under the crate pushing it up.
    const Collision& hit = first.last;
    ASSERT_TRUE(hit.gameObject);
    EXPECT_EQ(hit.gameObject->name(), "Ground");
    EXPECT_EQ(hit.collider.Get(), ground.GetComponent<engine::BoxCollider>().Get());
    ASSERT_FALSE(hit.contacts.empty());
    for (const auto& c : hit.contacts) {
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(c.point.y, 0.5f, 0.05f);
        EXPECT_EQ(c.thisCollider.Get(), crate.GetComponent<engine::BoxCollider>().Get());
    }
    EXPECT_GT(hit.relativeVelocity.y, 3.0f);  // the ground came at the crate from below
    // Seen from the ground, the normal points up into the ground's side, i.e. down.
    EXPECT_NEAR(groundLog.last.contacts.front().normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, CallbacksMayDestroyMoveAndCreateBodies) {
    Box("Ground", {0, 0, 0}, {20, 1, 20}, Motion::Static);
    // A bomb that destroys itself on landing, a crate that destroys what it lands on, and a zone that
    // throws whatever enters it back up and spawns a new ball.
    engine::GameObject& bomb = Box("Bomb", {-4, 2, 0}, {1, 1, 1}, Motion::Dynamic);
    bomb.AddComponent<Recorder>().onCollision = [&](Recorder& r) { world.DestroyImmediate(r.gameObject()); };
    Box("Plank", {4, 1.2f, 0}, {2, 0.2f, 2}, Motion::Kinematic);
    engine::GameObject& crate = Box("Crate", {4, 3, 0}, {1, 1, 1}, Motion::Dynamic);
    crate.AddComponent<Recorder>().onCollision = [&](Recorder& r) {
        if (r.last.gameObject && r.last.gameObject->name() == "Plank")
            world.DestroyImmediate(*r.last.gameObject);
    };
    engine::GameObject& zone = Box("Zone", {0, 3, 6}, {2, 2, 2}, Motion::Static);
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    int spawned = 0;
    zone.AddComponent<Recorder>().onTrigger = [&](Recorder&, Collider& other) {
        other.transform().SetPosition({0, 10, 6});
        if (auto body = other.attachedRigidbody()) body->SetVelocity({});
        if (spawned++ == 0) Ball("Spawned", {8, 3, 0}, 0.3f, Motion::Dynamic);
        world.DestroyImmediate(*other.GetComponent<Collider>());
    };
    Ball("Diver", {0, 6, 6}, 0.3f, Motion::Dynamic);

    Simulate(3);
    EXPECT_EQ(world.Find("Bomb"), nullptr);
    EXPECT_EQ(world.Find("Plank"), nullptr);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);  // fell on to the ground instead
    EXPECT_EQ(spawned, 1);
    ASSERT_NE(world.Find("Spawned"), nullptr);
    EXPECT_NEAR(world.Find("Spawned")->transform().position().y, 0.8f, 0.03f);
    // The diver lost its collider in the zone: it falls through everything from where it was thrown.
    EXPECT_LT(world.Find("Diver")->transform().position().y, -10.0f);
}

TEST_F(PhysicsTest, BodyWhoseColliderTurnsTriggerFallsThroughAndReportsOverlaps) {
    Box("Ground", {0, 0, 0}, {10, 1, 10}, Motion::Static);
    engine::GameObject& water = Box("Water", {0, -4, 0}, {10, 2, 10}, Motion::Static, 4);
    water.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    auto& waterLog = water.AddComponent<Recorder>();
    engine::GameObject& body = world.CreateObject("Body");
    body.transform().SetPosition({0, 1.5f, 0});
    body.AddComponent<engine::Rigidbody>().SetConstraints(engine::Rigidbody::FreezeRotation);
    auto& capsule = body.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    auto& bodyLog = body.AddComponent<Recorder>();
    Simulate(1);
    ASSERT_NEAR(body.transform().position().y, 0.5f, 0.03f);  // stands on the ground

    capsule.SetTrigger(true);
    Simulate(1.5f);
    EXPECT_LT(body.transform().position().y, -3.0f);
    EXPECT_EQ(waterLog.enters, 1);
    EXPECT_EQ(waterLog.others, std::vector<std::string>{"Body"});
    // The body's trigger also overlapped the ground on its way down, once.
    EXPECT_EQ(std::count(bodyLog.triggerOthers.begin(), bodyLog.triggerOthers.end(), "Ground"), 1);
}

TEST_F(PhysicsTest, ExceptionInACallbackIsLoggedAndTheOthersStillRun) {
    Box("Ground", {0, 0, 0}, {10, 1, 10}, Motion::Static);
    engine::GameObject& crate = Box("Crate", {0, 2, 0}, {1, 1, 1}, Motion::Dynamic);
    crate.AddComponent<Recorder>().onCollision = [](Recorder&) {
        throw std::runtime_error("broken handler");
    };
    auto& after = crate.AddComponent<Recorder>();
    std::vector<std::string> exceptions;
    const int hook =
        engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Exception) exceptions.push_back(text);
        });
    Simulate(1.5f);
    engine::Log::RemoveHook(hook);
    EXPECT_EQ(after.collisions, 1);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("broken handler"), std::string::npos);
}

}  // namespace
