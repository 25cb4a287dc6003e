// What a collision report carries to the components of one side: the other object and its collider,
// the contact points seen from this side, and the relative velocity of the two bodies at the start.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;

struct ContactPoint {
    Vec3 point;            // world position, midway between the two surfaces
    Vec3 normal;           // unit, pointing from the other collider toward this one
    float separation = 0;  // negative while the surfaces overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<GameObject> gameObject;  // the other object
    Ref<Collider> collider;      // the other collider
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;  // velocity of the other body minus that of this one (zero for static sides)
};

}  // namespace engine
