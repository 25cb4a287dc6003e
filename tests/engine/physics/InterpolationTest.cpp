// What rendering shows of moving bodies: the pose between their last two physics poses, so that motion
// at 60 frames a second over 50 steps a second is smooth, while game code always reads the physics pose;
// and in a world that turns interpolation off, the physics pose itself.
#include "PhysicsFixture.h"

using namespace physics_test;
using engine::Vec3;

namespace {

// Records what the transforms show while rendering.
struct RenderProbe final : engine::Subsystem {
    engine::Transform* target = nullptr;
    Vec3 shown;
    void Render() override { shown = target->position(); }
};

TEST_F(PhysicsTest, FallingBodyIsShownBetweenItsLastTwoPhysicsPoses) {
    engine::GameObject& ball = Ball("Ball", {0, 10, 0}, 0.3f, Motion::Dynamic);
    RenderProbe probe;
    probe.target = &ball.transform();
    world.AddSubsystem(probe);
    world.Frame(0.02f);
    // Frames of 1/60 s against steps of 1/50 s: the shown height lies between the last two physics
    // heights, and after the frame the transform holds the physics pose again.
    float previous = ball.transform().position().y;
    world.Frame(0.02f);
    bool sawBetween = false;
    for (int i = 0; i < 30; ++i) {
        const float before = ball.transform().position().y;
        world.Frame(1.0f / 60);
        const float after = ball.transform().position().y;
        ASSERT_FLOAT_EQ(after, Body(ball).position().y);
        const float lo = std::min(previous, after), hi = std::max(previous, after);
        if (after != before) {
            EXPECT_GE(probe.shown.y, std::min(before, after) - 1e-4f);
            EXPECT_LE(probe.shown.y, std::max(before, after) + 1e-4f);
            previous = before;
        } else {
            EXPECT_GE(probe.shown.y, lo - 1e-4f);
            EXPECT_LE(probe.shown.y, hi + 1e-4f);
        }
        if (probe.shown.y > after + 1e-4f) sawBetween = true;
    }
    EXPECT_TRUE(sawBetween);
    world.RemoveSubsystem(probe);
}

TEST_F(PhysicsTest, BodyMovedByMovePositionIsShownMovingSmoothly) {
    engine::GameObject& walker = Ball("Walker", {0, 1, 0}, 0.3f, Motion::Dynamic);
    Body(walker).SetUseGravity(false);
    RenderProbe probe;
    probe.target = &walker.transform();
    world.AddSubsystem(probe);
    // A bot's way of walking: each frame, move-position from the physics position by speed × frame time.
    std::vector<float> shown;
    for (int i = 0; i < 120; ++i) {
        Body(walker).MovePosition(Body(walker).position() + Vec3{2.0f / 60, 0, 0});
        world.Frame(1.0f / 60);
        shown.push_back(probe.shown.x);
    }
    world.RemoveSubsystem(probe);
    // Never backwards, never a frame's stall followed by a double step.
    for (size_t i = 31; i < shown.size(); ++i) {
        const float step = shown[i] - shown[i - 1];
        EXPECT_GT(step, 0.2f * 2.0f / 60) << "frame " << i;
        EXPECT_LT(step, 1.8f * 2.0f / 60) << "frame " << i;
    }
}

TEST(UninterpolatedPhysicsWorld, RenderingShowsThePhysicsPoses) {
    engine::Log::SetEcho(false);
    engine::World world;
    engine::PhysicsSettings settings;
    settings.interpolatePoses = false;
    engine::PhysicsWorld physics(world, settings);
    engine::GameObject& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0, 10, 0});
    ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
    RenderProbe probe;
    probe.target = &ball.transform();
    world.AddSubsystem(probe);
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0f / 60);
        EXPECT_EQ(probe.shown.y, ball.GetComponent<engine::Rigidbody>()->position().y) << "frame " << i;
    }
    EXPECT_LT(ball.transform().position().y, 9.0f);  // it fell meanwhile
    world.RemoveSubsystem(probe);
}

}  // namespace
