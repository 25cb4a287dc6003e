/*
 * Builds a right-handed orthonormal basis from two axes that need be neither unit length nor
 * perpendicular, and returns it as a unit quaternion.
 */
#include "engine/physics/detail/JointFrame.h"

#include <cmath>

#include "engine/physics/detail/Proxy.h"

namespace engine::detail {

Quat JointFrameRotation(Vec3 primary, Vec3 secondary, bool hinge) {
    const bool primaryIsThird = hinge;
    Vec3 p = primary.Normalized();
    if (p.SqrLength() < 1e-12f) p = Vec3::Right();
    Vec3 s = secondary - p * Dot(secondary, p);
    // A secondary axis along the primary leaves nothing to use: up stands in, or forward once
    // |p.y| reaches 0.9.
    if (s.SqrLength() < 1e-10f) s = std::abs(p.y) < 0.9f ? Vec3::Up() - p * p.y : Vec3::Forward() - p * p.z;
    s = s.Normalized();
    Vec3 x, y, z;
    if (primaryIsThird) {
        z = p;
        x = s;
        y = Cross(z, x);
    } else {
        x = p;
        y = s;
        z = Cross(x, y);
    }
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    basis.getRotation(q);
    return FromBt(q).Normalized();
}

}  // namespace engine::detail
