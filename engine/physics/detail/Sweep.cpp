#include "engine/physics/detail/Sweep.h"

namespace engine::detail {
namespace {

// The closest hit of a sweep that the body would answer in the solver.
class SweepResult final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepResult(btCollisionWorld& world, btRigidBody& body, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), world_(world), body_(body) {
        m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
        m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == &body_ || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        btOverlappingPairCache* pairs = world_.getBroadphase()->getOverlappingPairCache();
        if (pairs->getOverlapFilterCallback() &&
            !pairs->needsBroadphaseCollision(proxy, body_.getBroadphaseHandle()))
            return false;
        btDispatcher* dispatcher = world_.getDispatcher();
        return dispatcher->needsCollision(&body_, other) && dispatcher->needsResponse(&body_, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        if (hit.m_hitCollisionObject == &body_ || !hit.m_hitCollisionObject->hasContactResponse()) return 1;
        // Moving away from it (or only grazing within the allowed penetration) is no hit.
        const btVector3 motion = m_convexToWorld - m_convexFromWorld;
        if (hit.m_hitNormalLocal.dot(motion) >= -world_.getDispatchInfo().m_allowedCcdPenetration) return 1;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
    }

private:
    btCollisionWorld& world_;
    btRigidBody& body_;
};

}  // namespace

SweepHit SweepBody(btCollisionWorld& world, btRigidBody& body, const btVector3& target) {
    const btTransform& from = body.getWorldTransform();
    SweepResult result(world, body, from.getOrigin(), target);
    const btSphereShape sphere(body.getCcdSweptSphereRadius());
    btTransform to = from;
    to.setOrigin(target);
    world.convexSweepTest(&sphere, from, to, result);
    SweepHit hit;
    if (result.hasHit() && result.m_closestHitFraction < 1) {
        hit.fraction = result.m_closestHitFraction;
        hit.object = result.m_hitCollisionObject;
        hit.normal = result.m_hitNormalWorld;
    }
    return hit;
}

}  // namespace engine::detail
