// The Bullet world a physics world steps: Bullet's discrete world, stepping exactly as it does, without
// the per-body work our setup makes pointless (predicting the motion of every body only to sweep the
// few fast ones, the same powers for every body's damping, looking for motion states none has).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Our bodies have no motion states: the physics world writes their poses back itself.
    void synchronizeMotionStates() override {}

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    // (1 − damping)^timeStep, remembered for the few dampings and step lengths in use.
    btScalar DampingFactor(btScalar damping, btScalar timeStep);

    struct Damping {
        btScalar damping, timeStep, factor;
    };
    btAlignedObjectArray<Damping> dampings_;
    btAlignedObjectArray<btRigidBody*> sweeping_;  // this step's bodies fast enough for a sweep
};

}  // namespace engine::detail
