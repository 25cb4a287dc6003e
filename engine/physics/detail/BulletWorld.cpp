#include "engine/physics/detail/BulletWorld.h"

#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/CapsuleBoxContact.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/JointConstraint.h"
#include "engine/physics/detail/Proxy.h"

namespace engine::detail {
namespace {

// Which pairs of collision objects Bullet should look at: the layer matrix, then the rules of contact
// reports (a trigger needs a body on one side; a solid pair needs a dynamic body on one side).
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // The layers first, from the proxies' own filter bits: most pairs the broadphase offers end here.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        const Proxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Proxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // Two bare Bullet objects (a test's scene) meet by their filter bits alone, as in Bullet.
        if (!a && !b) return true;
        if (!a || !b || a->owner == b->owner || a->LinkedTo(*b)) return false;
        if (!(a->solid || a->trigger) || !(b->solid || b->trigger)) return false;
        if (a->trigger || b->trigger) return a->hasBody() || b->hasBody();
        return a->dynamic || b->dynamic;
    }
};

// Bodies joined by a joint never collide, also while the joint is suspended (out of Bullet's world, so
// Bullet's own link check no longer sees it).
class JointAwareDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const Proxy* pa = ProxyOf(a);
        const Proxy* pb = ProxyOf(b);
        return !(pa && pb && pa->LinkedTo(*pb));
    }
};

}  // namespace

BulletWorld::BulletWorld(const PhysicsPieces& pieces, SolverPasses passes) : pieces_(pieces), passes_(passes) {
    // Pools for the pairs of a full arena (a few hundred); more come from the heap. Bullet's default
    // pools of 4096 take 3.6 MB up front.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<JointAwareDispatcher>(configuration_.get());
    if (pieces_.ourCapsuleBoxContacts) RegisterCapsuleBoxContacts(*dispatcher_);
    // A world holds tens to a couple of hundred proxies: a flat list pairs them for less than a tree.
    if (pieces_.ourBroadphase)
        broadphase_ = std::make_unique<FlatBroadphase>();
    else
        broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    if (pieces_.ourIntegration)
        dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                    configuration_.get());
    else
        dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                              solver_.get(), configuration_.get());
    dynamics_->getSolverInfo().m_numIterations = std::max(1, passes_.passes);
    // Every pass runs: our joints solve themselves in each pass and tell the solver no residual, so a
    // ragdoll in the air (no contact rows) would otherwise stop after the first.
    dynamics_->getSolverInfo().m_leastSquaresResidualThreshold = -1;
    // Static objects only change their bounds when we move them (and then we update them ourselves).
    dynamics_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

btTypedConstraint* BulletWorld::NewJoint(btRigidBody& a, btRigidBody& b, const JointDef& def) const {
    btTypedConstraint* c = nullptr;
    const btContactSolverInfo& info = dynamics_->getSolverInfo();
    if (def.hinge && pieces_.ourJoints) {
        c = new HingeConstraint(a, b, def.frameA, def.frameB, info, def.low, def.high);
    } else if (def.hinge) {
        auto* hinge = new btHingeConstraint(a, b, def.frameA, def.frameB);
        // No bounce off the limits: a limp limb comes to rest against them, as against ours.
        hinge->setLimit(def.low, def.high, 0.9f, 0.3f, 0.0f);
        c = hinge;
    } else if (pieces_.ourJoints) {
        c = new ConeTwistConstraint(a, b, def.frameA, def.frameB, info, def.swing1, def.swing2, def.twist);
    } else {
        auto* cone = new btConeTwistConstraint(a, b, def.frameA, def.frameB);
        cone->setLimit(def.swing1, def.swing2, def.twist);
        c = cone;
    }
    if (passes_.jointPasses > 0) c->setOverrideNumSolverIterations(passes_.jointPasses);
    return c;
}

}  // namespace engine::detail
