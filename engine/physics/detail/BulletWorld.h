// The Bullet world a physics world steps, assembled in this one place from the pieces its settings
// choose: for each of the broadphase, the integration, the capsule-box contacts and the joints, ours or
// Bullet's own. The physics world, the benchmarks and the tests all build it here. Pairs are filtered by
// the physics world's rules (layers, triggers, joined bodies) whichever pieces are chosen.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/PhysicsPieces.h"

namespace engine::detail {

struct SolverPasses {
    int passes = 8;      // velocity passes of the solver per step
    int jointPasses = 0;  // of those, the first ones that also work on joints (0: all of them)
};

// A joint's frames (relative to each body's centre of mass) and limits, in radians.
struct JointDef {
    bool hinge = false;
    btTransform frameA, frameB;
    btScalar low = 0, high = 0;                   // hinge: about the frames' third axis
    btScalar swing1 = 0, swing2 = 0, twist = 0;  // cone: toward the second and third axes, about the first
};

class BulletWorld {
public:
    BulletWorld(const PhysicsPieces& pieces, SolverPasses passes);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    const PhysicsPieces& pieces() const { return pieces_; }
    btDiscreteDynamicsWorld& dynamics() const { return *dynamics_; }
    btCollisionDispatcher& dispatcher() const { return *dispatcher_; }

    // A new joint between two bodies of this world (b may be Bullet's fixed body), not yet added to it.
    btTypedConstraint* NewJoint(btRigidBody& a, btRigidBody& b, const JointDef& def) const;

private:
    PhysicsPieces pieces_;
    SolverPasses passes_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
};

}  // namespace engine::detail
