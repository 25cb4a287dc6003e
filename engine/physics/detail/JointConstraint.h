// Our joints, solved in the solver's passes as blocks of their own rather than as Bullet's rows: a
// point-to-point joint whose bodies meet at one anchor, with a swing cone and a twist range (twisting
// about the frames' first axis) or a hinge (turning about the frames' third axis) within an angle range.
// Each step the anchor's effective mass, the angles and the limits near or past are worked out once; each
// pass then closes the anchor's gap in one 3 × 3 solve and holds each of those limits.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>

namespace engine::detail {

class JointConstraint : public btTypedConstraint {
public:
    // Frames are relative to each body's centre of mass; the solver info gives the error reduction.
    JointConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB,
                    const btContactSolverInfo& solverInfo);

    // The step's set-up, before the solver's passes.
    void buildJacobian() final;
    // No rows for Bullet to build: each pass solves the joint itself.
    void getInfo1(btConstraintInfo1* info) final;
    void getInfo2(btConstraintInfo2*) final {}
    void solveConstraintObsolete(btSolverBody& a, btSolverBody& b, btScalar timeStep) final;
    // The joint uses the solver's error reduction as it is; nothing to tune per joint.
    void setParam(int, btScalar, int) final {}
    btScalar getParam(int, int) const final { return 0; }

protected:
    struct AngularRow {
        btVector3 axis;     // the relative angular velocity of A against B along this axis
        btScalar turn = 0;  // radians A is to turn against B along the axis this step
        btScalar lower = -SIMD_INFINITY, upper = SIMD_INFINITY;  // the impulse this step may add up to
    };
    // The angular rows of this step from the world axes of both frames (columns of the bases).
    virtual void AddAngularRows(const btMatrix3x3& frameA, const btMatrix3x3& frameB) = 0;
    void AddRow(const AngularRow& row) { rows_[rowCount_++] = {row}; }
    // A limit `beyond` radians past (negative: short of it), held by turning back along `back`. Past it,
    // the joint turns back by `gain` of the overshoot a step. Short of it by less than a few degrees, the
    // row lets the bodies turn up to the limit this step and no further, rather than overshoot and be
    // pushed back: a limb resting against its limit stays put instead of chattering, so it can sleep.
    void AddLimitRow(const btVector3& back, btScalar beyond, btScalar gain);
    // The solver's error reduction: the share of a joint's error made up each step.
    btScalar erp() const { return solverInfo_.m_erp; }

    btTransform frameA_, frameB_;

private:
    struct SolvedRow {
        AngularRow row;
        btVector3 turnA, turnB;  // each body's change of spin per unit of impulse along the axis
        btScalar mass = 0;       // the impulse per unit of relative spin along the axis
        btScalar target = 0;     // the change of relative spin along the axis that makes up the error
        btScalar applied = 0;    // the impulse given so far this step
    };
    // Where a body's velocities stand in the solver, and how an impulse changes them (zero for a body
    // the solver does not move).
    struct Side {
        btVector3 invMass;       // per axis, with the body's locked axes at zero
        btMatrix3x3 invInertia;  // in the world, with the locked axes at zero
    };
    static Side SideOf(const btRigidBody& body);
    void SolvePoint(btSolverBody& a, btSolverBody& b);
    void SolveRow(SolvedRow& r, btSolverBody& a, btSolverBody& b);

    const btContactSolverInfo& solverInfo_;
    Side sideA_, sideB_;
    // This step's anchor arms from each centre of mass and the gap from A's anchor to B's, in the world.
    btVector3 armA_, armB_, gap_;
    // The anchors' relative velocity's response to an impulse at them, inverted, and each body's change
    // of spin per unit of impulse (A takes the impulse, B its opposite).
    btMatrix3x3 pointMass_, spinA_, spinB_;
    bool pointMovable_ = false;
    btVector3 pointTarget_;  // the change of the anchors' relative velocity that closes the gap
    std::array<SolvedRow, 3> rows_;
    int rowCount_ = 0;
    int pass_ = 0;  // the solver passes run this step
};

// Ball and socket: A's twist axis (its frame's first axis) stays within an elliptic cone about B's, of
// half-angles swing1 toward the frames' second axis and swing2 toward the third, and twists at most
// `twist` either way. Angles in radians.
class ConeTwistConstraint final : public JointConstraint {
public:
    ConeTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB,
                        const btContactSolverInfo& solverInfo, btScalar swing1, btScalar swing2,
                        btScalar twist);

private:
    void AddAngularRows(const btMatrix3x3& frameA, const btMatrix3x3& frameB) override;
    btScalar swing1_, swing2_, twist_;
    // Cosines above which the swing or twist is plainly within its limit.
    btScalar clearlyInsideCone_, clearlyInsideTwist_;
};

// One axis (the frames' third) shared by both bodies; A turns about it from `low` to `high` radians
// against B, counted from the rest pose.
class HingeConstraint final : public JointConstraint {
public:
    HingeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB,
                    const btContactSolverInfo& solverInfo, btScalar low, btScalar high);

private:
    void AddAngularRows(const btMatrix3x3& frameA, const btMatrix3x3& frameB) override;
    btScalar centre_, halfRange_;
};

}  // namespace engine::detail
