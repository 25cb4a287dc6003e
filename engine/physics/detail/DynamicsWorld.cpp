#include "engine/physics/detail/DynamicsWorld.h"

namespace engine::detail {

btScalar DynamicsWorld::DampingFactor(btScalar damping, btScalar timeStep) {
    for (int i = 0; i < dampings_.size(); ++i)
        if (dampings_[i].damping == damping && dampings_[i].timeStep == timeStep) return dampings_[i].factor;
    // A body's drag rarely changes; should many come and go, start afresh rather than grow.
    if (dampings_.size() >= 16) dampings_.resize(0);
    const btScalar factor = btPow(btScalar(1) - damping, timeStep);
    dampings_.push_back({damping, timeStep, factor});
    return factor;
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // Bullet's damping, v·(1 − d)^dt, as applyDamping does it (our bodies use no additional damping).
        body->setLinearVelocity(body->getLinearVelocity() *
                                DampingFactor(body->getLinearDamping(), timeStep));
        body->setAngularVelocity(body->getAngularVelocity() *
                                 DampingFactor(body->getAngularDamping(), timeStep));
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    // Bullet predicts each body's whole pose to test how far its centre moves; the centre alone, worked
    // out the same way, decides the same. Only the bodies that pass go on to Bullet's own sweep.
    sweeping_.resize(0);
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.f);
        if (!continuous || !body->isActive() || body->isStaticOrKinematicObject()) continue;
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (threshold == 0) continue;
        const btVector3& origin = body->getWorldTransform().getOrigin();
        const btVector3 predicted = origin + body->getLinearVelocity() * timeStep;
        if (threshold < (predicted - origin).length2()) sweeping_.push_back(body);
    }
    if (sweeping_.size() > 0) createPredictiveContactsInternal(&sweeping_[0], sweeping_.size(), timeStep);
}

}  // namespace engine::detail
