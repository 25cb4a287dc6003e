// Rigid bodies against what mechanics predicts: free fall, resting contact, kinematic motion without
// gravity, the constraint mask, instant velocity changes, drag, teleports by code, release of a frozen
// platform under a sleeping body, fast bodies against a thin plate, and template copies that simulate on
// their own.
#include <cmath>
#include <iterator>
#include <vector>

#include "PhysicsFixture.h"

using namespace physics_test;
using engine::Quat;
using engine::Rigidbody;
using engine::Vec3;

namespace {

constexpr float kG = 9.81f;
constexpr float kDt = 0.02f;

TEST_F(PhysicsTest, FallingBoxFollowsGravityThenRestsOnTheStaticBox) {
    Box("Ground", {0, 0, 0}, {10, 1, 10}, Motion::Static);
    engine::GameObject& box = Box("Box", {0, 3, 0}, {1, 1, 1}, Motion::Dynamic);

    // Bullet integrates velocity first: after n steps y = y0 − g·dt²·n(n+1)/2.
    Steps(25);
    const float n = 25;
    EXPECT_NEAR(box.transform().position().y, 3 - kG * kDt * kDt * n * (n + 1) / 2, 0.01f);
    EXPECT_NEAR(Body(box).velocity().y, -kG * kDt * n, 0.01f);

    Simulate(3);
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.02f);  // resting on the top face at 0.5
    EXPECT_NEAR(box.transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(Body(box).velocity().Length(), 0.05f);
    EXPECT_LT(engine::Angle(box.transform().rotation(), Quat::Identity()), 1.0f);
}

TEST_F(PhysicsTest, DragSlowsEachBodyByItsOwnRate) {
    // Side by side, without gravity: drag d per second makes v' = v / (1 + d·dt) each step, for each
    // body with its own d, and the same for angular drag.
    struct Case {
        float drag, angularDrag;
    };
    const Case cases[] = {{0, 0}, {0.5f, 3}, {2, 0.5f}, {6, 0}};
    std::vector<engine::GameObject*> balls;
    for (size_t i = 0; i < std::size(cases); ++i) {
        engine::GameObject& ball = Ball("Ball", {3.0f * static_cast<float>(i), 5, 0}, 0.3f, Motion::Dynamic);
        Body(ball).SetUseGravity(false);
        Body(ball).SetDrag(cases[i].drag);
        Body(ball).SetAngularDrag(cases[i].angularDrag);
        balls.push_back(&ball);
    }
    Steps(1);
    for (auto* ball : balls) {
        Body(*ball).SetVelocity({4, 0, 0});
        Body(*ball).SetAngularVelocity({0, 5, 0});
    }
    constexpr int kSteps = 30;
    Steps(kSteps);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float linear = 4 / std::pow(1 + cases[i].drag * kDt, static_cast<float>(kSteps));
        const float angular = 5 / std::pow(1 + cases[i].angularDrag * kDt, static_cast<float>(kSteps));
        EXPECT_NEAR(Body(*balls[i]).velocity().x, linear, 0.01f * linear) << "drag " << cases[i].drag;
        EXPECT_NEAR(Body(*balls[i]).angularVelocity().y, angular, 0.01f * angular)
            << "angular drag " << cases[i].angularDrag;
    }
}

TEST_F(PhysicsTest, FastBodiesStopOnAThinPlateInsteadOfPassingThrough) {
    // A step at these speeds carries the ball well past the plate: only the sweep of fast bodies stops it.
    Box("Plate", {0, 0, 0}, {4, 0.05f, 4}, Motion::Static);
    for (const float speed : {30.0f, 60.0f}) {
        engine::GameObject& ball = Ball("Ball", {0, 2, 0}, 0.1f, Motion::Dynamic);
        Steps(1);
        Body(ball).SetVelocity({0, -speed, 0});
        Simulate(0.5f);
        EXPECT_GT(ball.transform().position().y, 0) << speed << " m/s";
        world.Destroy(ball);
        Steps(1);
    }
}

TEST_F(PhysicsTest, KinematicBodyMovedByMovePositionCarriesNoGravity) {
    engine::GameObject& mover = Box("Mover", {0, 2, 0}, {1, 1, 1}, Motion::Kinematic);
    ASSERT_TRUE(Body(mover).useGravity());
    for (int i = 1; i <= 50; ++i) {
        Body(mover).MovePosition({0.1f * i, 2, 0});
        Steps(1);
        ASSERT_NEAR(mover.transform().position().x, 0.1f * i, 1e-4f) << "step " << i;
        ASSERT_FLOAT_EQ(mover.transform().position().y, 2.0f) << "step " << i;
    }
    // While moving it reports the velocity of the move, which is what it pushes others with.
    Body(mover).MovePosition({5.1f, 2, 0});
    Steps(1);
    EXPECT_NEAR(Body(mover).velocity().x, 0.1f / kDt, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyPushesADynamicOne) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, Motion::Static);
    engine::GameObject& pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, Motion::Kinematic);
    engine::GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, Motion::Dynamic);
    for (int i = 1; i <= 100; ++i) {
        Body(pusher).MovePosition({-2 + 0.04f * i, 0.5f, 0});
        Steps(1);
    }
    // The pusher ends at x = 2; the crate is in front of it.
    EXPECT_GT(crate.transform().position().x, 2.9f);
}

TEST_F(PhysicsTest, MaskMinusFiveLetsABodyFallButNotSlideOrTurn) {
    Box("Ground", {0, 0, 0}, {10, 1, 10}, Motion::Static);
    engine::GameObject& player = Box("Player", {1, 3, 2}, {0.5f, 1, 0.5f}, Motion::Dynamic);
    const Quat turned = Quat::Euler(0, 30, 0);
    player.transform().SetRotation(turned);
    Body(player).SetConstraints(-5);
    // A shove from the side by another body, a sideways velocity and a spin: none of them may take.
    Box("Shover", {-1, 3, 2}, {1, 1, 1}, Motion::Dynamic);
    Body(*world.Find("Shover")).SetVelocity({8, 0, 0});
    Steps(1);
    Body(player).AddForce({5, 0, -5}, engine::ForceMode::VelocityChange);
    Body(player).AddTorque({0, 20, 3}, engine::ForceMode::VelocityChange);
    Simulate(2);

    const Vec3 p = player.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 0.02f);  // fell onto the ground
    EXPECT_LT(engine::Angle(player.transform().rotation(), turned), 0.01f);
    EXPECT_NEAR(Body(player).velocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(Body(player).angularVelocity().Length(), 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, VelocityChangeIsInstantAndIndependentOfMass) {
    engine::GameObject& light = Ball("Light", {0, 10, 0}, 0.5f, Motion::Dynamic);
    engine::GameObject& heavy = Ball("Heavy", {5, 10, 0}, 0.5f, Motion::Dynamic);
    Body(light).SetMass(0.5f);
    Body(heavy).SetMass(50);
    Steps(1);
    for (auto* go : {&light, &heavy}) Body(*go).SetUseGravity(false);
    Steps(1);
    for (auto* go : {&light, &heavy}) {
        Body(*go).SetVelocity({});
        Body(*go).AddForce({0, 0, 7}, engine::ForceMode::VelocityChange);
        EXPECT_NEAR(Body(*go).velocity().z, 7.0f, 1e-5f) << go->name();
    }
    Body(light).AddForce({0, 0, 1}, engine::ForceMode::Impulse);
    Body(heavy).AddForce({0, 0, 1}, engine::ForceMode::Impulse);
    EXPECT_NEAR(Body(light).velocity().z, 9.0f, 1e-5f);
    EXPECT_NEAR(Body(heavy).velocity().z, 7.02f, 1e-5f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    engine::GameObject& ball = Ball("Ball", {0, 5, 0}, 0.5f, Motion::Dynamic);
    Steps(10);
    const float vy = Body(ball).velocity().y;
    ball.transform().SetPosition({3, 20, -1});
    Steps(1);
    const Vec3 p = Body(ball).position();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.z, -1, 1e-4f);
    EXPECT_NEAR(p.y, 20 + (vy - kG * kDt) * kDt, 1e-3f);
    EXPECT_NEAR(Body(ball).velocity().y, vy - kG * kDt, 1e-3f);

    // Moving a parent moves the body with it.
    engine::GameObject& holder = world.CreateObject("Holder");
    ball.transform().SetParent(&holder.transform());
    const Vec3 before = Body(ball).position();
    holder.transform().SetPosition({0, 0, 10});
    Steps(1);
    EXPECT_NEAR(Body(ball).position().z, before.z + 10, 1e-3f);
}

TEST_F(PhysicsTest, ReleasedPlatformDropsWithTheBodySleepingOnIt) {
    engine::GameObject& platform = Box("Platform", {0, 0, 0}, {2, 0.5f, 2}, Motion::Kinematic);
    Body(platform).SetUseGravity(false);
    engine::GameObject& rider = Box("Rider", {0, 0.75f, 0}, {0.5f, 1, 0.5f}, Motion::Dynamic);
    Body(rider).SetConstraints(-5);
    Simulate(4);
    ASSERT_TRUE(Body(rider).IsSleeping());
    ASSERT_NEAR(platform.transform().position().y, 0.0f, 1e-6f);

    Body(platform).SetKinematic(false);
    Body(platform).SetUseGravity(true);
    Simulate(1);
    EXPECT_LT(platform.transform().position().y, -3.0f);
    EXPECT_LT(rider.transform().position().y, -2.0f);

    // Frozen again and raised by code, the platform sits exactly where code put it.
    Body(platform).SetKinematic(true);
    Body(platform).SetUseGravity(false);
    platform.transform().SetPosition({0, -1, 0});
    platform.transform().SetRotation(Quat::Identity());
    Steps(5);
    EXPECT_FLOAT_EQ(platform.transform().position().y, -1.0f);
    EXPECT_EQ(Body(platform).velocity(), Vec3{});
}

TEST_F(PhysicsTest, TemplateCopySimulatesOnItsOwn) {
    engine::GameObject& original = Box("Crate", {0, 5, 0}, {1, 1, 1}, Motion::Dynamic);
    Body(original).SetMass(3);
    Body(original).SetConstraints(Rigidbody::FreezeRotation);
    original.SetActive(false);
    engine::GameObject& copy = world.Instantiate(original);
    copy.SetActive(true);
    copy.transform().SetPosition({4, 5, 0});
    Simulate(0.5f);
    EXPECT_EQ(Body(copy).mass(), 3);
    EXPECT_EQ(Body(copy).constraints(), Rigidbody::FreezeRotation);
    EXPECT_LT(copy.transform().position().y, 4.0f);
    EXPECT_FLOAT_EQ(original.transform().position().y, 5.0f);  // inactive: not simulated
    EXPECT_EQ(physics.bodyCount(), 1);
}

TEST_F(PhysicsTest, RemovedBodyLeavesItsColliderStatic) {
    Box("Ground", {0, 0, 0}, {10, 1, 10}, Motion::Static);
    engine::GameObject& shelf = Box("Shelf", {0, 3, 0}, {2, 0.2f, 2}, Motion::Kinematic);
    engine::GameObject& cup = Ball("Cup", {0, 3.6f, 0}, 0.25f, Motion::Dynamic);
    Simulate(0.5f);
    world.DestroyImmediate(Body(shelf));
    Simulate(1);
    EXPECT_NEAR(cup.transform().position().y, 3.1f + 0.25f, 0.03f);  // still held by the static shelf
    EXPECT_EQ(physics.bodyCount(), 1);
}

}  // namespace
