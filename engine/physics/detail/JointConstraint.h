// The solver rows of our joints: a point-to-point joint whose bodies meet at one anchor, with a swing
// cone and a twist range (twisting about the frames' first axis) or a hinge (turning about the frames'
// third axis) within an angle range. Each step's angles are worked out once, when the solver counts the
// rows, and a limit row is only handed to the solver while its limit is reached.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>

namespace engine::detail {

class JointConstraint : public btTypedConstraint {
public:
    // Frames are relative to each body's centre of mass.
    JointConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB);

    void getInfo1(btConstraintInfo1* info) final;
    void getInfo2(btConstraintInfo2* info) final;
    // The rows use the solver's error reduction and mixing as they are; nothing to tune per joint.
    void setParam(int, btScalar, int) final {}
    btScalar getParam(int, int) const final { return 0; }

protected:
    struct AngularRow {
        btVector3 axis;      // the relative angular velocity of A against B along this axis
        btScalar error = 0;  // radians to make up, before the solver's per-step gain
        btScalar lower = -SIMD_INFINITY, upper = SIMD_INFINITY;
        bool scaledByErp = true;  // by the solver's error reduction, otherwise by the limit's own gain only
    };
    // The angular rows of this step from the world axes of both frames (columns of the bases).
    virtual void AddAngularRows(const btMatrix3x3& frameA, const btMatrix3x3& frameB) = 0;
    void AddRow(const AngularRow& row) { rows_[rowCount_++] = row; }

    btTransform frameA_, frameB_;

private:
    // This step's anchor arms from each centre of mass and the gap from A's anchor to B's, in the world.
    btVector3 armA_, armB_, gap_;
    std::array<AngularRow, 3> rows_;
    int rowCount_ = 0;
};

// Ball and socket: A's twist axis (its frame's first axis) stays within an elliptic cone about B's, of
// half-angles swing1 toward the frames' second axis and swing2 toward the third, and twists at most
// `twist` either way. Angles in radians.
class ConeTwistConstraint final : public JointConstraint {
public:
    ConeTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB,
                        btScalar swing1, btScalar swing2, btScalar twist);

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
                    btScalar low, btScalar high);

private:
    void AddAngularRows(const btMatrix3x3& frameA, const btMatrix3x3& frameB) override;
    btScalar centre_, halfRange_;
};

}  // namespace engine::detail
