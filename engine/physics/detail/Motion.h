// A body's pose after one step of free motion, worked out as Bullet's exponential-map integration does
// it bit for bit, but from a rotation already taken out of the pose's basis: a step predicts twice from
// the same pose, and taking the rotation out of the basis is a good part of each prediction.
#pragma once

#include <LinearMath/btTransform.h>

namespace engine::detail {

// Whether a body turns at all in a step.
inline bool Turns(const btVector3& angularVelocity) {
    return angularVelocity.x() != 0 || angularVelocity.y() != 0 || angularVelocity.z() != 0;
}

// `rotation` is from.getRotation(), unread when the body does not turn. Without angular velocity the basis
// stays exactly as it is, where Bullet's round trip through a quaternion would only round it afresh.
void IntegratePose(const btTransform& from, const btQuaternion& rotation, const btVector3& linearVelocity,
                   const btVector3& angularVelocity, btScalar timeStep, btTransform& to);

}  // namespace engine::detail
