/*
 * Moves the origin in a straight line and turns the basis by a quaternion made from the angular
 * velocity; a body that does not turn returns early with its basis untouched.
 */
#include "engine/physics/detail/Motion.h"

#include <LinearMath/btTransformUtil.h>

namespace engine::detail {

void IntegratePose(const btTransform& from, const btQuaternion& rotation, const btVector3& linearVelocity,
                   const btVector3& angularVelocity, btScalar timeStep, btTransform& to) {
    to.setOrigin(from.getOrigin() + linearVelocity * timeStep);
    if (!Turns(angularVelocity)) {
        to.setBasis(from.getBasis());
        return;
    }
    // From here on the same operations in the same order as btTransformUtil::integrateTransform.
    const btScalar angle2 = angularVelocity.length2();
    btScalar angle = 0;
    // Tiny speeds leave the angle at 0, which sends them to the series below instead of a division
    // by zero.
    if (angle2 > SIMD_EPSILON) angle = btSqrt(angle2);
    // Bullet's limit on the turn of one step.
    if (angle * timeStep > ANGULAR_MOTION_THRESHOLD) angle = ANGULAR_MOTION_THRESHOLD / timeStep;
    btVector3 axis;
    if (angle < btScalar(0.001)) {
        // Taylor's expansion of sin(angle·dt/2)/angle.
        axis = angularVelocity * (btScalar(0.5) * timeStep - (timeStep * timeStep * timeStep) *
                                                                 (btScalar(0.020833333333)) * angle * angle);
    } else {
        axis = angularVelocity * (btSin(btScalar(0.5) * angle * timeStep) / angle);
    }
    // The sine is already in the axis, so this is the quaternion of the whole step's turn, applied
    // in world space by multiplying from the left.
    const btQuaternion turn(axis.x(), axis.y(), axis.z(), btCos(angle * timeStep * btScalar(0.5)));
    btQuaternion turned = turn * rotation;
    turned.safeNormalize();
    if (turned.length2() > SIMD_EPSILON)
        to.setRotation(turned);
    else
        to.setBasis(from.getBasis());
}

}  // namespace engine::detail
