#include "engine/physics/detail/DynamicsWorld.h"

#include <cstring>

#include "engine/physics/detail/Motion.h"
#include "engine/physics/detail/Sweep.h"

namespace engine::detail {
namespace {

bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int row = 0; row < 3; ++row)
        if (std::memcmp(&a[row][0], &b[row][0], 3 * sizeof(btScalar)) != 0) return false;
    return true;
}

}  // namespace

const DynamicsWorld::Damping& DynamicsWorld::DampingOf(const btRigidBody& body, btScalar timeStep) {
    const btScalar linear = body.getLinearDamping(), angular = body.getAngularDamping();
    const auto matches = [&](const Damping& d) {
        return d.linear == linear && d.angular == angular && d.timeStep == timeStep;
    };
    // Bodies of a kind come together (a ragdoll's limbs): the last one found is the likeliest.
    if (lastDamping_ < dampings_.size() && matches(dampings_[lastDamping_])) return dampings_[lastDamping_];
    for (int i = 0; i < dampings_.size(); ++i)
        if (matches(dampings_[i])) {
            lastDamping_ = i;
            return dampings_[i];
        }
    // A body's drag rarely changes; should many come and go, start afresh rather than grow.
    if (dampings_.size() >= 16) dampings_.resize(0);
    dampings_.push_back({linear, angular, timeStep, btPow(btScalar(1) - linear, timeStep),
                         btPow(btScalar(1) - angular, timeStep)});
    lastDamping_ = dampings_.size() - 1;
    return dampings_[lastDamping_];
}

const btQuaternion& DynamicsWorld::RotationOf(int index, const btRigidBody& body) {
    if (rotations_.size() <= index) rotations_.resize(m_nonStaticRigidBodies.size());
    Rotation& r = rotations_[index];
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    // The solver's position correction may have turned the body since; bit for bit the same basis gives
    // bit for bit the same rotation.
    if (r.body != &body || !SameBits(r.basis, basis)) {
        r.body = &body;
        r.basis = basis;
        basis.getRotation(r.rotation);
    }
    return r.rotation;
}

void DynamicsWorld::Predict(int index, const btRigidBody& body, btScalar timeStep, btTransform& to) {
    const btVector3& spin = body.getAngularVelocity();
    IntegratePose(body.getWorldTransform(),
                  Turns(spin) ? RotationOf(index, body) : btQuaternion::getIdentity(),
                  body.getLinearVelocity(), spin, timeStep, to);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // Bullet's damping, v·(1 − d)^dt, as applyDamping does it (our bodies use no additional damping).
        const Damping& damping = DampingOf(*body, timeStep);
        body->setLinearVelocity(body->getLinearVelocity() * damping.linearFactor);
        body->setAngularVelocity(body->getAngularVelocity() * damping.angularFactor);
        // A sleeping body's prediction is never read: its bounds stay as they are, and it is predicted
        // afresh before the step that moves it again.
        if (!body->isActive()) continue;
        Predict(i, *body, timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    // Bullet predicts each body's whole pose; the test of how far it goes and the sweep only need where
    // its centre goes.
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.f);
        if (!continuous || !body->isActive() || body->isStaticOrKinematicObject()) continue;
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (threshold == 0 || !body->getCollisionShape()->isConvex()) continue;
        const btVector3& origin = body->getWorldTransform().getOrigin();
        const btVector3 predicted = origin + body->getLinearVelocity() * timeStep;
        if (!(threshold < (predicted - origin).length2())) continue;
        const SweepHit hit = SweepBody(*this, *body, predicted);
        if (hit.object) AddPredictiveContact(*body, hit, predicted);
    }
}

void DynamicsWorld::AddPredictiveContact(btRigidBody& body, const SweepHit& hit, const btVector3& predicted) {
    // The contact Bullet's own predictive sweep makes: a point on the hit object where the sweep meets
    // it, at the distance the body still has to go, restitution left out.
    const btVector3& origin = body.getWorldTransform().getOrigin();
    const btVector3 toHit = (predicted - origin) * hit.fraction;
    const btScalar distance = toHit.dot(-hit.normal);
    btPersistentManifold* manifold = m_dispatcher1->getNewManifold(&body, hit.object);
    m_predictiveManifolds.push_back(manifold);
    const btVector3 worldPointB = origin + toHit;
    const btVector3 localPointB = hit.object->getWorldTransform().inverse() * worldPointB;
    const btManifoldPoint point(btVector3(0, 0, 0), localPointB, hit.normal, distance);
    btManifoldPoint& added = manifold->getContactPoint(manifold->addManifoldPoint(point, true));
    added.m_combinedRestitution = 0;
    added.m_combinedFriction = gCalculateCombinedFrictionCallback(&body, hit.object);
    added.m_positionWorldOnA = origin;
    added.m_positionWorldOnB = worldPointB;
}

void DynamicsWorld::ReleasePredictiveContactsOf(const btCollisionObject& object) {
    for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
        btPersistentManifold* manifold = m_predictiveManifolds[i];
        if (manifold->getBody0() != &object && manifold->getBody1() != &object) continue;
        m_dispatcher1->releaseManifold(manifold);
        m_predictiveManifolds.removeAtIndex(i);
    }
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    ReleasePredictiveContactsOf(*body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    ReleasePredictiveContactsOf(*object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (m_forceUpdateAllAabbs || (object->isActive() && !object->isStaticObject())) UpdateBounds(*object);
    }
}

void DynamicsWorld::UpdateBounds(btCollisionObject& object) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    const btCollisionShape& shape = *object.getCollisionShape();
    const int type = shape.getShapeType();
    // These shapes' bounds are their centre ± an extent set by the basis alone, so each pose's bounds
    // are its origin plus the extent taken at the zero origin, with the same sums Bullet does.
    if (!getDispatchInfo().m_useContinuous || !body || body->isStaticOrKinematicObject() ||
        !(type == CAPSULE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE)) {
        updateSingleAabb(&object);
        return;
    }
    const auto extent = [&](const btMatrix3x3& basis, btVector3& low, btVector3& high) {
        // A capsule's bounds are inline: no call through the shape.
        if (type == CAPSULE_SHAPE_PROXYTYPE)
            static_cast<const btCapsuleShape&>(shape).btCapsuleShape::getAabb(btTransform(basis), low, high);
        else
            shape.getAabb(btTransform(basis), low, high);
    };
    const btTransform& pose = object.getWorldTransform();
    const btTransform& predicted = body->getInterpolationWorldTransform();
    btVector3 low, high;
    extent(pose.getBasis(), low, high);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    btVector3 min = pose.getOrigin() + low - threshold, max = pose.getOrigin() + high + threshold;
    // A body that does not turn in the step has the same extent at both poses.
    if (!SameBits(pose.getBasis(), predicted.getBasis())) extent(predicted.getBasis(), low, high);
    min.setMin(predicted.getOrigin() + low - threshold);
    max.setMax(predicted.getOrigin() + high + threshold);
    // Bullet gives up on bounds this large (a body flung far away); let it say so.
    if ((max - min).length2() >= btScalar(1e12)) {
        updateSingleAabb(&object);
        return;
    }
    getBroadphase()->setAabb(object.getBroadphaseHandle(), min, max, getDispatcher());
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    // Bullet's integration (its speculative restitution, never switched on here, aside).
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.f);
        if (body->isActive() && !body->isStaticOrKinematicObject()) Integrate(i, *body, timeStep);
    }
}

void DynamicsWorld::Integrate(int index, btRigidBody& body, btScalar timeStep) {
    const btTransform& pose = body.getWorldTransform();
    btTransform predicted;
    Predict(index, body, timeStep, predicted);
    const btScalar threshold = body.getCcdSquareMotionThreshold();
    if (getDispatchInfo().m_useContinuous && threshold != 0 &&
        threshold < (predicted.getOrigin() - pose.getOrigin()).length2() &&
        body.getCollisionShape()->isConvex()) {
        // Fast enough to pass through something: stop where the sweep first meets a solid thing.
        const SweepHit hit = SweepBody(*this, body, predicted.getOrigin());
        if (hit.object) {
            body.setHitFraction(hit.fraction);
            Predict(index, body, timeStep * body.getHitFraction(), predicted);
            body.setHitFraction(0.f);
        }
    }
    body.proceedToTransform(predicted);
}

}  // namespace engine::detail
