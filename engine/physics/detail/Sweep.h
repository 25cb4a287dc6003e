// Continuous collision of one fast body: its swept sphere cast from its pose to where the step would
// take it, finding the first solid thing it would meet head-on (what it touches or leaves is not a hit),
// with the rules of Bullet's own sweep: the same filters as for pairs, and never itself.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

struct SweepHit {
    btScalar fraction = 1;  // of the way from the pose to the target, where the sphere meets the hit
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};  // on the object hit, in world space
};

// Sweeps `body` (in `world`) from its pose to `target`; no object when nothing is in the way.
SweepHit SweepBody(btCollisionWorld& world, btRigidBody& body, const btVector3& target);

}  // namespace engine::detail
