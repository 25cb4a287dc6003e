#include "engine/physics/detail/JointConstraint.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// How hard a reached limit pushes back, as a share of the step's error per step (the stiffness the
// ragdolls were tuned with).
constexpr btScalar kLimitGain = 0.3f;
// How near a limit its row comes in: bodies turning toward it faster than this a step (5 rad/s) still
// overshoot it and are pushed back.
constexpr btScalar kLimitReach = 0.1f;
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

btMatrix3x3 FromColumns(const btVector3& c0, const btVector3& c1, const btVector3& c2) {
    return {c0.x(), c1.x(), c2.x(), c0.y(), c1.y(), c2.y(), c0.z(), c1.z(), c2.z()};
}

// W [r]: the spin an impulse P at arm r gives, W (r × P), as a matrix. Column j is W (r × e_j); W is
// symmetric, so its rows serve as its columns.
btMatrix3x3 SpinPerImpulse(const btMatrix3x3& w, const btVector3& r) {
    return FromColumns(w[1] * r.z() - w[2] * r.y(), w[2] * r.x() - w[0] * r.z(), w[0] * r.y() - w[1] * r.x());
}

// [r]ᵀ W [r]: how the spin of an impulse at arm r moves that point, −r × (W (r × P)), column by column.
btMatrix3x3 PointResponse(const btMatrix3x3& spin, const btVector3& r) {
    return FromColumns(spin.getColumn(0).cross(r), spin.getColumn(1).cross(r), spin.getColumn(2).cross(r));
}

// The velocities a body starts the step's passes from, with the step's forces in; the passes' impulses
// add up in its deltas.
btVector3 StartSpin(const btSolverBody& body) {
    return body.m_angularVelocity + body.m_externalTorqueImpulse;
}

btVector3 StartVelocity(const btSolverBody& body) {
    return body.m_linearVelocity + body.m_externalForceImpulse;
}

}  // namespace

// None of Bullet's own kinds: nothing in Bullet may take this for one of its classes.
JointConstraint::JointConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                 const btTransform& frameB, const btContactSolverInfo& solverInfo)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b),
      frameA_(frameA),
      frameB_(frameB),
      solverInfo_(solverInfo) {}

JointConstraint::Side JointConstraint::SideOf(const btRigidBody& body) {
    if (body.isStaticOrKinematicObject()) return {btVector3(0, 0, 0), btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0)};
    const btVector3& turns = body.getAngularFactor();
    const btVector3 linear = body.getLinearFactor() * body.getInvMass();
    if (turns == btVector3(1, 1, 1)) return {linear, body.getInvInertiaTensorWorld()};
    // Locked axes neither turn nor take a turn: the factors on both sides of the inertia.
    const btMatrix3x3 scaled = body.getInvInertiaTensorWorld().scaled(turns);
    return {linear, {scaled[0] * turns.x(), scaled[1] * turns.y(), scaled[2] * turns.z()}};
}

void JointConstraint::buildJacobian() {
    const btTransform& a = m_rbA.getCenterOfMassTransform();
    const btTransform& b = m_rbB.getCenterOfMassTransform();
    armA_ = a.getBasis() * frameA_.getOrigin();
    armB_ = b.getBasis() * frameB_.getOrigin();
    gap_ = (b.getOrigin() + armB_) - (a.getOrigin() + armA_);
    sideA_ = SideOf(m_rbA);
    sideB_ = SideOf(m_rbB);

    // An impulse P at A's anchor (and −P at B's) turns A by Wa (ra × P) and B by −Wb (rb × P); the
    // anchors' relative velocity changes by K P, K = (ma + mb) + [ra]ᵀ Wa [ra] + [rb]ᵀ Wb [rb].
    spinA_ = SpinPerImpulse(sideA_.invInertia, armA_);
    spinB_ = SpinPerImpulse(sideB_.invInertia, armB_);
    btMatrix3x3 k = PointResponse(spinA_, armA_) + PointResponse(spinB_, armB_);
    const btVector3 masses = sideA_.invMass + sideB_.invMass;
    for (int i = 0; i < 3; ++i) k[i][i] += masses[i];
    const btScalar det = k.determinant();
    pointMovable_ = std::abs(det) > SIMD_EPSILON * SIMD_EPSILON;
    if (pointMovable_) pointMass_ = k.inverse();

    rowCount_ = 0;
    AddAngularRows(a.getBasis() * frameA_.getBasis(), b.getBasis() * frameB_.getBasis());
    for (int i = 0; i < rowCount_; ++i) {
        SolvedRow& r = rows_[i];
        r.turnA = sideA_.invInertia * r.row.axis;
        r.turnB = sideB_.invInertia * r.row.axis;
        const btScalar response = r.row.axis.dot(r.turnA + r.turnB);
        r.mass = response > SIMD_EPSILON ? 1 / response : 0;
        r.applied = 0;
    }
    pass_ = 0;
}

void JointConstraint::getInfo1(btConstraintInfo1* info) {
    info->m_numConstraintRows = 0;
    info->nub = 0;
}

void JointConstraint::solveConstraintObsolete(btSolverBody& a, btSolverBody& b, btScalar timeStep) {
    const int passes = getOverrideNumSolverIterations();
    if (passes >= 0 && pass_ >= passes) return;
    if (pass_++ == 0) {
        // What the passes aim at, now that the step is known: the relative velocities that make up the
        // errors over the step, less those the bodies start with.
        const btScalar fps = 1 / timeStep;
        const btVector3 spinA = StartSpin(a), spinB = StartSpin(b);
        pointTarget_ = gap_ * (fps * solverInfo_.m_erp) -
                       ((StartVelocity(a) + spinA.cross(armA_)) - (StartVelocity(b) + spinB.cross(armB_)));
        for (int i = 0; i < rowCount_; ++i) {
            SolvedRow& r = rows_[i];
            r.target = fps * r.row.turn - r.row.axis.dot(spinA - spinB);
        }
    }
    SolvePoint(a, b);
    for (int i = 0; i < rowCount_; ++i) SolveRow(rows_[i], a, b);
}

void JointConstraint::AddLimitRow(const btVector3& back, btScalar beyond, btScalar gain) {
    AddRow({back, beyond > 0 ? gain * beyond : beyond, 0, SIMD_INFINITY});
}

void JointConstraint::SolvePoint(btSolverBody& a, btSolverBody& b) {
    if (!pointMovable_) return;
    // The change of the anchors' velocities (v + ω × arm) so far, and the impulse that brings it to the
    // target.
    const btVector3 change = (a.m_deltaLinearVelocity + a.m_deltaAngularVelocity.cross(armA_)) -
                             (b.m_deltaLinearVelocity + b.m_deltaAngularVelocity.cross(armB_));
    const btVector3 impulse = pointMass_ * (pointTarget_ - change);
    if (a.m_originalBody) {
        a.m_deltaLinearVelocity += sideA_.invMass * impulse;
        a.m_deltaAngularVelocity += spinA_ * impulse;
    }
    if (b.m_originalBody) {
        b.m_deltaLinearVelocity -= sideB_.invMass * impulse;
        b.m_deltaAngularVelocity -= spinB_ * impulse;
    }
}

void JointConstraint::SolveRow(SolvedRow& r, btSolverBody& a, btSolverBody& b) {
    const btScalar change = r.row.axis.dot(a.m_deltaAngularVelocity - b.m_deltaAngularVelocity);
    const btScalar total = std::clamp(r.applied + r.mass * (r.target - change), r.row.lower, r.row.upper);
    const btScalar impulse = total - r.applied;
    r.applied = total;
    if (a.m_originalBody) a.m_deltaAngularVelocity += r.turnA * impulse;
    if (b.m_originalBody) b.m_deltaAngularVelocity -= r.turnB * impulse;
}

ConeTwistConstraint::ConeTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                         const btTransform& frameB, const btContactSolverInfo& solverInfo,
                                         btScalar swing1, btScalar swing2, btScalar twist)
    : JointConstraint(a, b, frameA, frameB, solverInfo),
      swing1_(std::max(swing1, kMinSpan)),
      swing2_(std::max(swing2, kMinSpan)),
      twist_(std::max(twist, btScalar(0))),
      clearlyInsideCone_(std::cos(std::max(std::min(swing1_, swing2_) - kLimitReach, btScalar(0))) +
                         kClearly),
      clearlyInsideTwist_(std::cos(std::max(twist_ - kLimitReach, btScalar(0))) + kClearly) {}

void ConeTwistConstraint::AddAngularRows(const btMatrix3x3& frameA, const btMatrix3x3& frameB) {
    const btVector3 xA = frameA.getColumn(0), yA = frameA.getColumn(1);
    const btVector3 xB = frameB.getColumn(0), yB = frameB.getColumn(1), zB = frameB.getColumn(2);
    // A's twist axis seen from B's frame.
    const btScalar vx = xA.dot(xB), vy = xA.dot(yB), vz = xA.dot(zB);
    // Well inside the narrower half-angle (short of it by more than the limits' reach) the cone holds
    // nothing: no angle to work out.
    const btScalar tilt = vx > clearlyInsideCone_ ? 0 : std::sqrt(vy * vy + vz * vz);
    if (tilt > SIMD_EPSILON) {
        const btScalar swing = std::atan2(tilt, vx);
        const btScalar dy = vy / tilt, dz = vz / tilt;
        const btScalar ny = dy / (swing1_ * swing1_), nz = dz / (swing2_ * swing2_);
        // The cone's half-angle in this direction, on the ellipse of the two half-angles.
        const btScalar limit = 1 / std::sqrt(dy * ny + dz * nz);
        if (swing > limit - kLimitReach) {
            // Back along the ellipse's normal: tilting toward (ny, nz) turns about x × n.
            const btVector3 out = (zB * ny - yB * nz).normalized();
            AddLimitRow(-out, swing - limit, kLimitGain);
        }
    }
    // Twist: A's second axis carried back along the shortest arc from A's twist axis to B's, against B's
    // second and third axes. Undefined when the axes point apart. A turns back about its own twist axis,
    // which leaves the swing as it is; about B's, at a wide swing, it would sweep the limb around the cone
    // instead, into the swing limit and back (a hip held at both never came to rest).
    if (vx > -1 + 1e-3f) {
        const btVector3 arc = xA.cross(xB);
        const btVector3 y = yA + arc.cross(yA) + arc.cross(arc.cross(yA)) / (1 + vx);
        const btScalar c = y.dot(yB), s = y.dot(zB);
        // Well within the range, short of the reach (its cosine, squared so as to need no root, for
        // ranges under a right angle), there is nothing to hold either.
        const btScalar k = clearlyInsideTwist_;
        const bool clearlyInside = k > 0 && c > 0 && c * c > k * k * (c * c + s * s);
        const btScalar twist = clearlyInside ? 0 : std::atan2(s, c);
        if (std::abs(twist) > twist_ - kLimitReach)
            AddLimitRow(twist > 0 ? -xA : xA, std::abs(twist) - twist_, kLimitGain);
    }
}

HingeConstraint::HingeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                 const btTransform& frameB, const btContactSolverInfo& solverInfo,
                                 btScalar low, btScalar high)
    : JointConstraint(a, b, frameA, frameB, solverInfo),
      centre_(WrapAngle((low + high) / 2)),
      halfRange_((high - low) / 2) {}

void HingeConstraint::AddAngularRows(const btMatrix3x3& frameA, const btMatrix3x3& frameB) {
    const btVector3 p = frameA.getColumn(0), q = frameA.getColumn(1), axis = frameA.getColumn(2);
    // Both axes held together: the turn taking A's axis onto B's, along A's two cross axes.
    const btVector3 apart = axis.cross(frameB.getColumn(2));
    AddRow({p, erp() * apart.dot(p)});
    AddRow({q, erp() * apart.dot(q)});
    // The angle of A about the axis: B's second axis seen in A's cross plane turns back as A turns on.
    const btVector3 yB = frameB.getColumn(1);
    const btScalar deviation = WrapAngle(std::atan2(yB.dot(p), yB.dot(q)) - centre_);
    // A hinge's limits push back more softly than a cone's, by the solver's share too.
    const btScalar gain = kLimitGain * erp();
    if (halfRange_ <= kMinSpan) {
        AddRow({axis, -gain * deviation});
    } else if (std::abs(deviation) > halfRange_ - kLimitReach) {
        // Near a limit or past it: the nearer one (a range narrower than the reach has both in it).
        AddLimitRow(deviation < 0 ? axis : -axis, std::abs(deviation) - halfRange_, gain);
    }
}

}  // namespace engine::detail
