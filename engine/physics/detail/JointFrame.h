// The orientation of a joint's frame in its body's local frame: the cone-twist constraint twists about
// the frame's first axis, the hinge turns about the third; the secondary axis fixes the rest.
#pragma once

#include "engine/core/Math.h"

namespace engine::detail {

Quat JointFrameRotation(Vec3 axis, Vec3 secondaryAxis, bool hinge);

}  // namespace engine::detail
