#include "engine/physics/detail/JointConstraint.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// How hard a reached limit pushes back, as a share of the step's error per step (the stiffness the
// ragdolls were tuned with).
constexpr btScalar kLimitGain = 0.3f;
// Cones narrower than this are held at it, so that the way back into the cone stays defined; a hinge
// range narrower than this holds the hinge shut.
constexpr btScalar kMinSpan = 1e-3f;
// A cosine this far inside a limit's is inside it whatever the rounding: the limit needs no angle.
constexpr btScalar kClearly = 1e-4f;

btScalar WrapAngle(btScalar angle) {
    angle = std::fmod(angle, SIMD_2_PI);
    if (angle < -SIMD_PI) return angle + SIMD_2_PI;
    if (angle > SIMD_PI) return angle - SIMD_2_PI;
    return angle;
}

void SetRow(btScalar* rows, int rowskip, int row, const btVector3& v) {
    btScalar* r = rows + row * rowskip;
    r[0] = v.x();
    r[1] = v.y();
    r[2] = v.z();
}

}  // namespace

// None of Bullet's own kinds: nothing in Bullet may take this for one of its classes.
JointConstraint::JointConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                 const btTransform& frameB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameA_(frameA), frameB_(frameB) {}

void JointConstraint::getInfo1(btConstraintInfo1* info) {
    const btTransform& a = m_rbA.getCenterOfMassTransform();
    const btTransform& b = m_rbB.getCenterOfMassTransform();
    armA_ = a.getBasis() * frameA_.getOrigin();
    armB_ = b.getBasis() * frameB_.getOrigin();
    gap_ = (b.getOrigin() + armB_) - (a.getOrigin() + armA_);
    rowCount_ = 0;
    AddAngularRows(a.getBasis() * frameA_.getBasis(), b.getBasis() * frameB_.getBasis());
    info->m_numConstraintRows = 3 + rowCount_;
    info->nub = 3 - rowCount_;
}

void JointConstraint::getInfo2(btConstraintInfo2* info) {
    // The solver asks right after counting, with the bodies where they were then.
    const int skip = info->rowskip;
    const btScalar pointGain = info->fps * info->erp;
    for (int j = 0; j < 3; ++j) {
        info->m_J1linearAxis[j * skip + j] = 1;
        info->m_J2linearAxis[j * skip + j] = -1;
        info->m_constraintError[j * skip] = pointGain * gap_[j];
    }
    // The anchors' velocities: v + ω × arm, one row per world axis.
    (-armA_).getSkewSymmetricMatrix(reinterpret_cast<btVector3*>(info->m_J1angularAxis),
                                    reinterpret_cast<btVector3*>(info->m_J1angularAxis + skip),
                                    reinterpret_cast<btVector3*>(info->m_J1angularAxis + 2 * skip));
    armB_.getSkewSymmetricMatrix(reinterpret_cast<btVector3*>(info->m_J2angularAxis),
                                 reinterpret_cast<btVector3*>(info->m_J2angularAxis + skip),
                                 reinterpret_cast<btVector3*>(info->m_J2angularAxis + 2 * skip));
    for (int i = 0; i < rowCount_; ++i) {
        const AngularRow& r = rows_[i];
        const int row = 3 + i;
        SetRow(info->m_J1angularAxis, skip, row, r.axis);
        SetRow(info->m_J2angularAxis, skip, row, -r.axis);
        info->m_constraintError[row * skip] = info->fps * (r.scaledByErp ? info->erp : 1) * r.error;
        info->m_lowerLimit[row * skip] = r.lower;
        info->m_upperLimit[row * skip] = r.upper;
    }
}

ConeTwistConstraint::ConeTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                         const btTransform& frameB, btScalar swing1, btScalar swing2,
                                         btScalar twist)
    : JointConstraint(a, b, frameA, frameB),
      swing1_(std::max(swing1, kMinSpan)),
      swing2_(std::max(swing2, kMinSpan)),
      twist_(std::max(twist, btScalar(0))),
      clearlyInsideCone_(std::cos(std::min(swing1_, swing2_)) + kClearly),
      clearlyInsideTwist_(std::cos(twist_) + kClearly) {}

void ConeTwistConstraint::AddAngularRows(const btMatrix3x3& frameA, const btMatrix3x3& frameB) {
    const btVector3 xA = frameA.getColumn(0), yA = frameA.getColumn(1);
    const btVector3 xB = frameB.getColumn(0), yB = frameB.getColumn(1), zB = frameB.getColumn(2);
    // A's twist axis seen from B's frame.
    const btScalar vx = xA.dot(xB), vy = xA.dot(yB), vz = xA.dot(zB);
    // Well inside the narrower half-angle the cone holds nothing: no angle to work out.
    const btScalar tilt = vx > clearlyInsideCone_ ? 0 : std::sqrt(vy * vy + vz * vz);
    if (tilt > SIMD_EPSILON) {
        const btScalar swing = std::atan2(tilt, vx);
        const btScalar dy = vy / tilt, dz = vz / tilt;
        const btScalar ny = dy / (swing1_ * swing1_), nz = dz / (swing2_ * swing2_);
        // The cone's half-angle in this direction, on the ellipse of the two half-angles.
        const btScalar limit = 1 / std::sqrt(dy * ny + dz * nz);
        if (swing > limit) {
            // Back along the ellipse's normal: tilting toward (ny, nz) turns about x × n.
            const btVector3 out = (zB * ny - yB * nz).normalized();
            AddRow({-out, kLimitGain * (swing - limit), 0, SIMD_INFINITY, false});
        }
    }
    // Twist: A's second axis carried back along the shortest arc from A's twist axis to B's, against B's
    // second and third axes. Undefined when the axes point apart.
    if (vx > -1 + 1e-3f) {
        const btVector3 arc = xA.cross(xB);
        const btVector3 y = yA + arc.cross(yA) + arc.cross(arc.cross(yA)) / (1 + vx);
        const btScalar c = y.dot(yB), s = y.dot(zB);
        // Well within the range (its cosine, squared so as to need no root, for ranges under a right
        // angle) there is nothing to hold either.
        const btScalar k = clearlyInsideTwist_;
        const bool clearlyInside = k > 0 && c > 0 && c * c > k * k * (c * c + s * s);
        const btScalar twist = clearlyInside ? 0 : std::atan2(s, c);
        if (std::abs(twist) > twist_) {
            const btVector3 back = twist > 0 ? -xB : xB;
            AddRow({back, kLimitGain * (std::abs(twist) - twist_), 0, SIMD_INFINITY, false});
        }
    }
}

HingeConstraint::HingeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                 const btTransform& frameB, btScalar low, btScalar high)
    : JointConstraint(a, b, frameA, frameB),
      centre_(WrapAngle((low + high) / 2)),
      halfRange_((high - low) / 2) {}

void HingeConstraint::AddAngularRows(const btMatrix3x3& frameA, const btMatrix3x3& frameB) {
    const btVector3 p = frameA.getColumn(0), q = frameA.getColumn(1), axis = frameA.getColumn(2);
    // Both axes held together: the turn taking A's axis onto B's, along A's two cross axes.
    const btVector3 apart = axis.cross(frameB.getColumn(2));
    AddRow({p, apart.dot(p)});
    AddRow({q, apart.dot(q)});
    // The angle of A about the axis: B's second axis seen in A's cross plane turns back as A turns on.
    const btVector3 yB = frameB.getColumn(1);
    const btScalar deviation = WrapAngle(std::atan2(yB.dot(p), yB.dot(q)) - centre_);
    if (halfRange_ <= kMinSpan) {
        AddRow({axis, -kLimitGain * deviation});
    } else if (deviation < -halfRange_) {
        AddRow({axis, kLimitGain * (-halfRange_ - deviation), 0, SIMD_INFINITY});
    } else if (deviation > halfRange_) {
        AddRow({axis, kLimitGain * (halfRange_ - deviation), -SIMD_INFINITY, 0});
    }
}

}  // namespace engine::detail
