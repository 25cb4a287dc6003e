// Contacts between a capsule and a box in closed form, in place of Bullet's general convex-convex search
// (GJK, then EPA when the cores overlap). Both shapes are read as Bullet sees them: the capsule's segment
// rounded by its radius, the box shrunk by its margin and rounded by it. So the contact is the one the
// general search finds (nearest points while apart, the shallowest way out while the segment is inside the
// box). A capsule lying along a face also gets the contacts of its two ends in the same step.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// A contact in the box's frame: the normal points from the box toward the capsule, the point lies on the
// box's rounded surface, distance is negative when they overlap.
struct CapsuleBoxHit {
    btVector3 normal;
    btVector3 pointOnBox;
    btScalar distance = 0;
};

// The contact of a segment from `a` to `b` of radius `radius` against a box of core half extents `core`
// rounded by `margin`, all in the box's frame.
CapsuleBoxHit CapsuleBoxContact(const btVector3& a, const btVector3& b, btScalar radius,
                                const btVector3& core, btScalar margin);

// Makes the dispatcher use the closed form for capsule-box pairs, both ways round.
void RegisterCapsuleBoxContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::detail
