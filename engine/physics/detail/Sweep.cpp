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

// Each object the broadphase finds near the path, tested against the sphere's whole sweep, closest first
// hit kept.
class SweepCandidates final : public btBroadphaseRayCallback {
public:
    SweepCandidates(const btConvexShape& sphere, const btTransform& from, const btTransform& to,
                    SweepResult& result)
        : sphere_(sphere), from_(from), to_(to), result_(result) {
        // The ray as Bullet's own sweep sets it up.
        const btVector3 path = to.getOrigin() - from.getOrigin();
        const btVector3 direction = path.fuzzyZero() ? btVector3(0, 0, 0) : path.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(path);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0) return false;  // nothing can come closer
        if (!result_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // No penetration allowed in the cast itself; the result allows its own when it takes a hit.
        btCollisionWorld::objectQuerySingle(&sphere_, from_, to_, object, object->getCollisionShape(),
                                            object->getWorldTransform(), result_, 0);
        return true;
    }

private:
    const btConvexShape& sphere_;
    const btTransform& from_;
    const btTransform& to_;
    SweepResult& result_;
};

}  // namespace

SweepHit SweepBody(btCollisionWorld& world, btRigidBody& body, const btVector3& target) {
    const btTransform& from = body.getWorldTransform();
    SweepResult result(world, body, from.getOrigin(), target);
    const btScalar radius = body.getCcdSweptSphereRadius();
    const btSphereShape sphere(radius);
    btTransform to = from;
    to.setOrigin(target);
    // A sphere that does not turn: its bounds along the way are the path's grown by its radius, without
    // the general sweep's measuring of how far the shape turns.
    SweepCandidates candidates(sphere, from, to, result);
    const btVector3 extent(radius, radius, radius);
    world.getBroadphase()->rayTest(from.getOrigin(), target, candidates, -extent, extent);
    SweepHit hit;
    if (result.hasHit() && result.m_closestHitFraction < 1) {
        hit.fraction = result.m_closestHitFraction;
        hit.object = result.m_hitCollisionObject;
        hit.normal = result.m_hitNormalWorld;
    }
    return hit;
}

}  // namespace engine::detail
