// Free motion of one step: the same pose as Bullet's own integration, bit for bit, for a turning body
// (slow spins on Bullet's series branch, ordinary ones, spins over its per-step limit), and a body that
// does not turn keeping its rotation exactly over many steps where Bullet would round it afresh each time.
#include <gtest/gtest.h>

#include <LinearMath/btTransformUtil.h>

#include <cstring>
#include <random>

#include "RandomDraws.h"
#include "engine/physics/detail/Motion.h"

using engine::detail::IntegratePose;
using physics_test::DrawQuaternion;
using physics_test::DrawVector;

namespace {

constexpr float kDt = 0.02f;

bool SameBits(const btTransform& a, const btTransform& b) {
    for (int row = 0; row < 3; ++row)
        if (std::memcmp(&a.getBasis()[row][0], &b.getBasis()[row][0], 3 * sizeof(float)) != 0) return false;
    return std::memcmp(&a.getOrigin()[0], &b.getOrigin()[0], 3 * sizeof(float)) == 0;
}

TEST(IntegratePose, TurningBodyLandsWhereBulletPutsIt) {
    struct Case {
        const char* name;
        float spin;  // rad/s, about a random axis
    };
    const Case cases[] = {
        {"slow, series branch", 0.02f}, {"ordinary", 6}, {"fast", 30}, {"over the per-step limit", 200}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    for (const Case& c : cases) {
        for (int i = 0; i < 200; ++i) {
            btQuaternion q = DrawQuaternion([&] { return u(rng); }) + btQuaternion(0, 0, 0, 1.5f);
            q.normalize();
            const btTransform from(q, DrawVector([&] { return u(rng); }) * 10);
            const btVector3 linear = DrawVector([&] { return u(rng); }) * 20;
            const btVector3 angular = (DrawVector([&] { return u(rng); }) + btVector3(0, 0, 1.5f)).normalized() * c.spin;
            btTransform bullet, ours;
            btTransformUtil::integrateTransform(from, linear, angular, kDt, bullet);
            IntegratePose(from, from.getRotation(), linear, angular, kDt, ours);
            ASSERT_TRUE(SameBits(ours, bullet)) << c.name << ", pose " << i;
        }
    }
}

TEST(IntegratePose, BodyThatDoesNotTurnKeepsItsRotationExactly) {
    btQuaternion q(0.3f, -0.5f, 0.1f, 0.8f);
    q.normalize();
    const btTransform start(q, btVector3(1, 2, 3));
    const btVector3 linear(3, -4, 0.5f);
    btTransform pose = start, bullet = start;
    for (int step = 0; step < 100; ++step) {
        btTransform next;
        IntegratePose(pose, pose.getRotation(), linear, btVector3(0, -0.f, 0), kDt, next);
        pose = next;
        btTransformUtil::integrateTransform(bullet, linear, btVector3(0, 0, 0), kDt, next);
        bullet = next;
        ASSERT_TRUE(pose.getOrigin() == bullet.getOrigin()) << "step " << step;
    }
    EXPECT_TRUE(SameBits(btTransform(start.getBasis(), pose.getOrigin()), pose));
}

}  // namespace
