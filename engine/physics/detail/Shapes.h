// Bullet shapes from collider geometry: one convex shape, or a compound around the volume-weighted
// centre of several, or an empty shape for a body without solid colliders.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/Proxy.h"

namespace engine::detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    Vec3 offset;          // where the shape's origin sits in the object's frame
    float minExtent = 0;  // smallest half size, for continuous collision thresholds
    bool empty = true;
};

BuiltShape BuildShape(const std::vector<ColliderShape>& parts);

}  // namespace engine::detail
