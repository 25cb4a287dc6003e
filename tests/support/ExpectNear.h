// Component-wise closeness of two points or directions, each axis reported on its own when it fails.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace testing_support {

inline void ExpectNear(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace testing_support
