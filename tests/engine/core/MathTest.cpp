// Rotation maths that tests and game code measure with: angles between rotations stay exact down to
// tiny differences, on every CPU.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace {

using engine::Quat;
using engine::Vec3;

TEST(Angle, ReadsTheRotationBetweenTwoPosesFromTinyToHalfATurn) {
    const Quat base = Quat::Euler(10, 20, 30);
    for (const float degrees : {0.0f, 0.001f, 0.01f, 0.5f, 45.0f, 90.0f, 179.0f, 180.0f}) {
        for (const Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 2, 3}}) {
            const Quat turned = base * Quat::AngleAxis(degrees, axis);
            EXPECT_NEAR(engine::Angle(base, turned), degrees, 1e-4f + degrees * 1e-5f) << degrees;
            EXPECT_NEAR(engine::Angle(turned, base), degrees, 1e-4f + degrees * 1e-5f) << degrees;
        }
    }
    // A quaternion and its negation are one rotation.
    const Quat q = Quat::Euler(30, 60, 90);
    EXPECT_NEAR(engine::Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-4f);
}

}  // namespace
