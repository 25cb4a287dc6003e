// Fast bodies against thin things: a small ball or a kicked limb (a thin capsule, spinning) thrown at a
// thin platform from above, straight or slanting, stays above it; one thrown up from the platform is
// not held back by it; a fast limb meets a second platform standing between it and the first.
#include <cmath>

#include "PhysicsFixture.h"

using namespace physics_test;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kPlateTop = 0.05f;

class SweepTest : public PhysicsTest {
protected:
    engine::GameObject& Limb(Vec3 position) {
        engine::GameObject& go = Placed("Limb", position, Motion::Dynamic, 0);
        auto& capsule = go.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.05f);
        capsule.SetHeight(0.35f);
        go.transform().SetRotation(Quat::Euler(0, 0, 70));
        return go;
    }
};

TEST_F(SweepTest, FastSmallBodiesThrownAtAThinPlatformStayAboveIt) {
    constexpr float kHalfWidth = 30;
    Box("Plate", {0, 0, 0}, {2 * kHalfWidth, 0.1f, 2 * kHalfWidth}, Motion::Static);
    struct Case {
        const char* name;
        bool limb;
        Vec3 velocity;
        Vec3 spin;
    };
    const Case cases[] = {
        {"ball straight down", false, {0, -40, 0}, {}},
        {"ball slanting", false, {25, -45, -10}, {}},
        {"limb straight down", true, {0, -30, 0}, {}},
        {"limb slanting and spinning", true, {-20, -50, 15}, {30, 5, -40}},
        {"limb very fast", true, {0, -90, 0}, {0, 0, 60}},
    };
    // Bullet's own capsule-box contacts let a fast limb's centre stop up to its radius inside the plate
    // (its sweep stops the sphere, its contact search then pushes out slowly); it never passes through.
    const float sink = engine::PhysicsPieces::Default().ourCapsuleBoxContacts ? 0.0f : 0.05f;
    for (const Case& c : cases) {
        engine::GameObject& body = c.limb ? Limb({0, 2, 0}) : Ball("Ball", {0, 2, 0}, 0.06f, Motion::Dynamic);
        Steps(1);
        Body(body).SetVelocity(c.velocity);
        Body(body).SetAngularVelocity(c.spin);
        for (int step = 0; step < 50; ++step) {
            Steps(1);
            const Vec3 p = body.transform().position();
            if (std::abs(p.x) > kHalfWidth || std::abs(p.z) > kHalfWidth) break;  // slid off the edge
            ASSERT_GT(p.y, kPlateTop - (c.limb ? sink : 0.0f)) << c.name << ", step " << step;
        }
        world.Destroy(body);
        Steps(1);
    }
}

TEST_F(SweepTest, FastBodyLeavingAPlatformIsNotHeldBack) {
    Box("Plate", {0, 0, 0}, {6, 0.1f, 6}, Motion::Static);
    engine::GameObject& limb = Limb({0, kPlateTop + 0.06f, 0});
    Simulate(0.5f);
    Body(limb).SetVelocity({3, 30, 0});
    Steps(5);
    // Five steps at 30 m/s less gravity's pull: well over two metres up.
    EXPECT_GT(limb.transform().position().y, 2.2f);
}

TEST_F(SweepTest, FastLimbStopsOnTheFirstPlatformInItsWay) {
    Box("Low", {0, 0, 0}, {6, 0.1f, 6}, Motion::Static);
    Box("High", {0, 1, 0}, {6, 0.1f, 6}, Motion::Static);
    engine::GameObject& limb = Limb({0, 3, 0});
    Steps(1);
    Body(limb).SetVelocity({0, -80, 0});
    Simulate(1);
    EXPECT_GT(limb.transform().position().y, 1 + kPlateTop);
}

}  // namespace
