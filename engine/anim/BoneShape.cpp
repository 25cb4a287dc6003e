/*
 * Finds a shape's world box by carrying the eight corners of its local box through the shape's
 * rotation and centre, then the bone's transform, and growing min and max around the results.
 */
#include "engine/anim/BoneShape.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

void BoneShape::WorldBounds(Vec3& min, Vec3& max) const {
    const Transform& t = transform();
    const Vec3 half = size * 0.5f;
    min = {1e30f, 1e30f, 1e30f};
    max = {-1e30f, -1e30f, -1e30f};
    // Bits 0, 1 and 2 of corner pick the signs of x, y and z: corner 5 is (+, -, +).
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local{(corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                         (corner & 4) ? half.z : -half.z};
        const Vec3 p = t.TransformPoint(center + rotation * local);
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

}  // namespace engine
