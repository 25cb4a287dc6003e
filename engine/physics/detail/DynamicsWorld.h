// The Bullet world a physics world steps: Bullet's discrete world, stepping as it does, without the
// per-body work our setup makes pointless (predicting the whole pose of the fast bodies only to sweep
// their centres, the same powers for every body's damping, looking for motion states none has, taking
// each pose's rotation out of its basis twice a step, bounds of static objects none moved). A body that
// does not turn keeps its basis exactly, where Bullet would round it afresh each step.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/Sweep.h"

namespace engine::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Our bodies have no motion states: the physics world writes their poses back itself.
    void synchronizeMotionStates() override {}

    // The bounds of every awake object that can move; static objects only move when we move them, and
    // their bounds are updated then.
    void updateAabbs() override;
    // The bounds of one object, as Bullet's updateSingleAabb works them out bit for bit; a body's bounds
    // span its pose and its predicted pose.
    void UpdateBounds(btCollisionObject& object);

    // Leaving the world also drops the predictive contacts of the last step that name the object: they
    // live until the next step, and whoever walks the contacts meanwhile would meet a freed object.
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    // The body's (1 − damping)^timeStep, linear and angular, remembered for the few dampings and step
    // lengths in use.
    struct Damping {
        btScalar linear, angular, timeStep, linearFactor, angularFactor;
    };
    const Damping& DampingOf(const btRigidBody& body, btScalar timeStep);
    // The rotation of the body's pose now (the body at `index` of the non-static bodies), taken out of
    // its basis only when the basis differs from the one it was last taken from.
    const btQuaternion& RotationOf(int index, const btRigidBody& body);
    // The body's pose after `timeStep` of free motion from its pose now.
    void Predict(int index, const btRigidBody& body, btScalar timeStep, btTransform& to);
    // A contact ahead of a fast body, where its sweep meets something, for the solver to stop it at.
    void AddPredictiveContact(btRigidBody& body, const SweepHit& hit, const btVector3& predicted);
    // Where the body ends the step: its predicted pose, cut short by a sweep when it moves fast.
    void Integrate(int index, btRigidBody& body, btScalar timeStep);
    void ReleasePredictiveContactsOf(const btCollisionObject& object);

    struct Rotation {
        const btRigidBody* body = nullptr;
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        btQuaternion rotation = btQuaternion::getIdentity();
    };
    btAlignedObjectArray<Damping> dampings_;
    int lastDamping_ = 0;                       // in dampings_, the one found last
    btAlignedObjectArray<Rotation> rotations_;  // by index in the non-static bodies
};

}  // namespace engine::detail
