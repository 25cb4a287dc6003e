// The physics world's bookkeeping: proxies for bodies and colliders, their shapes and settings, and the
// constraints of joints. Removal happens at once (no Bullet object outlives its component); building
// waits for the next step so that a body and its colliders added together are built once.
#include "engine/physics/detail/Scene.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/JointFrame.h"
#include "engine/physics/detail/Shapes.h"

namespace engine {

using detail::Proxy;

namespace {

constexpr float kStep = 0.02f;
// A body moving more than this in one step (12.5 m/s) is swept for contacts along its way.
constexpr float kSweepAbove = 0.25f;

// Our drag is "per second" as in v' = v / (1 + drag·dt) each step; Bullet's damping is v' = v·(1 − d)^dt.
float BulletDamping(float drag) {
    if (drag <= 0) return 0;
    // Solves (1 − d)^dt = 1 / (1 + drag·dt) for d. A drag of 1 gives d = 1 − 1.02^−50, about 0.63,
    // and 0.37^0.02 is about 1 / 1.02 again.
    return std::clamp(1.0f - std::pow(1.0f + drag * kStep, -1.0f / kStep), 0.0f, 1.0f);
}

// Reads three neighbouring freeze bits, x at xBit with y and z in the next two, into a factor per
// axis: 0 where frozen, 1 where free. With the x and z bits set the result is (0, 1, 0).
btVector3 FreeAxes(int mask, int xBit) {
    return {(mask & xBit) ? 0.0f : 1.0f, (mask & (xBit << 1)) ? 0.0f : 1.0f,
            (mask & (xBit << 2)) ? 0.0f : 1.0f};
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, World& w, Settings s)
    : self(owner), world(w), settings(std::move(s)) {
    Assemble(settings.pieces);
}

// Replaces the whole Bullet world, and with it the raw dynamics and dispatcher pointers. Proxies
// and joints are registered in the old world, so once either list has an entry the call is refused
// and the old pieces stay.
void PhysicsWorld::Impl::Assemble(const PhysicsPieces& pieces) {
    if (!proxies.empty() || !joints.empty()) {
        Log::Assertion("PhysicsWorld::SetPieces: choose the pieces before anything joins the world");
        return;
    }
    settings.pieces = pieces;
    bullet = std::make_unique<detail::BulletWorld>(
        pieces, detail::SolverPasses{settings.solverIterations, settings.jointSolverIterations});
    dynamics = &bullet->dynamics();
    dispatcher = &bullet->dispatcher();
    dynamics->setGravity(detail::ToBt(settings.gravity));
}

PhysicsWorld::Impl::~Impl() {
    DetachAll();
}

// Appends a proxy that is neither built nor in the Bullet world yet; the callers see to both. Each
// proxy is its own heap allocation, so the reference survives growth of the list and the swap in
// DeleteProxy.
Proxy& PhysicsWorld::Impl::NewProxy(Proxy::Kind kind, GameObject& owner) {
    auto p = std::make_unique<Proxy>();
    p->kind = kind;
    p->id = nextId++;
    p->owner = &owner;
    p->transform = &owner.transform();
    p->layer = owner.layer();
    p->index = proxies.size();
    proxies.push_back(std::move(p));
    return *proxies.back();
}

void PhysicsWorld::Impl::DeleteProxy(Proxy& p) {
    // Followers go first, since they point back at this proxy. The loop runs over a copy because
    // each deletion erases the follower from p.followers.
    for (Proxy* follower : std::vector<Proxy*>(p.followers)) DeleteProxy(*follower);
    Extract(p);
    contacts.Forget(p);
    for (Collider* c : p.colliders)
        if (c->proxy_ == &p) c->proxy_ = nullptr;
    if (p.kind == Proxy::Kind::Body && p.body && p.body->proxy_ == &p) p.body->proxy_ = nullptr;
    if (p.bodyProxy) std::erase(p.bodyProxy->followers, &p);
    // Read only now: deleting the followers above may have moved this proxy to another slot.
    const size_t index = p.index;
    // The last proxy fills the hole, so nothing has to shift: deleting index 2 of 5 moves index 4
    // there. The list's order therefore changes, while ids do not.
    if (index + 1 != proxies.size()) {
        std::swap(proxies[index], proxies.back());
        proxies[index]->index = index;
    }
    // Destroys p along with its object and shape; no caller may touch the proxy after this.
    proxies.pop_back();
}

void PhysicsWorld::Impl::Insert(Proxy& p) {
    if (p.inWorld) return;
    // The layer as Bullet's filter bits: group is the layer's bit, mask the layers it meets.
    const int group = static_cast<int>(1u << (p.layer & 31));
    const int mask = static_cast<int>(settings.layers.Row(p.layer));
    if (btRigidBody* rigid = p.rigid()) {
        dynamics->addRigidBody(rigid, group, mask);
        // A removed body keeps its velocity but Bullet resets nothing else; make sure it simulates.
        if (p.dynamic) rigid->activate(true);
    } else {
        dynamics->addCollisionObject(p.object.get(), group, mask);
        dynamics->updateSingleAabb(p.object.get());
    }
    p.inWorld = true;
}

// Takes the proxy out of the Bullet world but keeps its object and shape, so that Insert can put
// it back. A body's constraints are destroyed first because they refer to it; DestroyConstraint
// queues their joints to be made again.
void PhysicsWorld::Impl::Extract(Proxy& p) {
    if (!p.inWorld) return;
    if (btRigidBody* rigid = p.rigid()) {
        DropConstraints(p);
        dynamics->removeRigidBody(rigid);
    } else {
        dynamics->removeCollisionObject(p.object.get());
    }
    p.inWorld = false;
}

// Gives the component a massless body with an empty shape, so that its pose and velocity have a
// place at once. It stays out of the Bullet world until Rebuild, queued by MarkDirty below,
// supplies the real shape and mass and inserts it.
void PhysicsWorld::Impl::AddBody(Rigidbody& body) {
    GameObject& owner = body.gameObject();
    Proxy& p = NewProxy(Proxy::Kind::Body, owner);
    p.body = &body;
    p.shape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape.get());
    p.object = std::make_unique<btRigidBody>(info);
    p.object->setUserPointer(&p);
    body.proxy_ = &p;
    frames.Clear();
    Vec3 position;
    Quat rotation;
    ReadTransform(p, position, rotation);
    p.object->setWorldTransform(BulletPose(p, position, rotation));
    p.rigid()->setInterpolationWorldTransform(p.object->getWorldTransform());
    // Both ends of the interpolation start at the same pose, so the body does not appear to slide
    // in from the origin.
    p.pose.previousPosition = p.pose.currentPosition = position;
    p.pose.previousRotation = p.pose.currentRotation = rotation;
    p.rigid()->setLinearVelocity(detail::ToBt(body.velocity_));
    p.rigid()->setAngularVelocity(detail::ToBt(body.angularVelocity_));
    MarkDirty(owner);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& body) {
    Proxy* p = body.proxy_;
    if (!p) return;
    WakeTouching(*p);
    // Kept in the component, from where AddBody hands the velocities to a new Bullet body if this
    // one joins again.
    body.velocity_ = detail::FromBt(p->rigid()->getLinearVelocity());
    body.angularVelocity_ = detail::FromBt(p->rigid()->getAngularVelocity());
    // Taken before DeleteProxy, which destroys *p.
    GameObject& owner = *p->owner;
    DeleteProxy(*p);
    // Its colliders stay behind as static ones.
    if (!owner.destroyed()) MarkDirty(owner);
}

// An object marked several times is queued once: its life block's address is the key, and only the
// first insertion adds it to the list.
void PhysicsWorld::Impl::MarkDirty(GameObject& object) {
    if (dirtyLives.insert(object.LifeBlock().get()).second) dirty.emplace_back(object);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
    Proxy* p = collider.proxy_;
    if (!p) return;
    if (p->kind == Proxy::Kind::Body) {
        // The body's shape includes this collider: take the body out until its shape is rebuilt (before
        // the next step), so nothing reaches the collider any more.
        WakeTouching(*p);
        Extract(*p);
        // All the colliders let go, not just the one removed, since they shared the shape. Rebuild
        // finds the remaining ones through the object's components and gives them the proxy again.
        for (Collider* c : p->colliders) c->proxy_ = nullptr;
        p->colliders.clear();
        p->solid = false;
        MarkDirty(*p->owner);
    } else {
        WakeTouching(*p);
        DeleteProxy(*p);
    }
}

// Brings the object's proxies in line with its present components. Colliders' own proxies are made
// afresh, while a body's proxy is kept and refitted, so its velocity and identity last. With a
// body, the solid colliders merge into one shape and each trigger becomes a follower; without one,
// each collider gets a static proxy.
void PhysicsWorld::Impl::Rebuild(GameObject& object) {
    Ref<Rigidbody> bodyRef = object.GetComponent<Rigidbody>();
    Rigidbody* body = bodyRef.Get();
    // A body component that has no proxy counts as no body here, and the colliders become static.
    Proxy* bodyProxy = body ? body->proxy_ : nullptr;
    const std::vector<Ref<Collider>> all = object.GetComponents<Collider>();
    for (const auto& c : all)
        if (c->proxy_ && c->proxy_->kind != Proxy::Kind::Body) {
            WakeTouching(*c->proxy_);
            DeleteProxy(*c->proxy_);
        }
    std::vector<Collider*> live;
    for (const auto& c : all)
        if (c->isActiveAndEnabled() && c->physics_) live.push_back(c.Get());

    if (bodyProxy) {
        // Neighbours are woken while the contacts still exist, and the body leaves the world
        // before its shape, mass and layer change under Bullet.
        WakeTouching(*bodyProxy);
        Extract(*bodyProxy);
        // Catches followers whose collider is no longer among the object's components and so was
        // missed by the loop above.
        for (Proxy* follower : std::vector<Proxy*>(bodyProxy->followers)) DeleteProxy(*follower);
        std::vector<Collider*> solids;
        for (Collider* c : live)
            if (!c->isTrigger()) solids.push_back(c);
        BuildBody(*bodyProxy, solids);
        for (Collider* c : live) {
            if (!c->isTrigger()) continue;
            Proxy& follower = NewProxy(Proxy::Kind::AttachedTrigger, object);
            follower.body = body;
            follower.bodyProxy = bodyProxy;
            bodyProxy->followers.push_back(&follower);
            BuildStatic(follower, *c);
        }
        Insert(*bodyProxy);
        // Places the triggers from the body's own pose rather than the transform's, so that they
        // enter the world in line with it.
        PlaceFollowers(*bodyProxy);
        for (Proxy* follower : bodyProxy->followers) Insert(*follower);
        for (Joint* j : bodyProxy->joints) pendingJoints.push_back(j);
        return;
    }
    for (Collider* c : live) {
        Proxy& p = NewProxy(Proxy::Kind::Static, object);
        BuildStatic(p, *c);
        Insert(p);
    }
}

void PhysicsWorld::Impl::BuildBody(Proxy& p, const std::vector<Collider*>& solids) {
    // The pose is read back with the old offset, before the new one replaces it, so the object
    // stays put while its centre of mass shifts. If the offset goes from (0, 0, 0) to (0, 1, 0),
    // an unrotated object at height 5 keeps that height and its Bullet origin moves to 6.
    const Vec3 position = ObjectPosition(p);
    const Quat rotation = ObjectRotation(p);
    const Vec3 scale = p.transform->lossyScale();
    std::vector<ColliderShape> parts;
    parts.reserve(solids.size());
    for (Collider* c : solids) parts.push_back(c->Shape(scale));
    detail::BuiltShape built = detail::BuildShape(parts);

    for (Collider* c : p.colliders)
        if (c->proxy_ == &p) c->proxy_ = nullptr;
    btRigidBody* rigid = p.rigid();
    // The body gets the new shape before the next line frees the old one; the other way round it
    // would point at freed memory for a moment. The old children go after the compound that refers
    // to them.
    rigid->setCollisionShape(built.shape.get());
    p.shape = std::move(built.shape);
    p.childShapes = std::move(built.children);
    p.offset = built.offset;
    p.minExtent = built.minExtent;
    p.builtScale = scale;
    p.solid = !built.empty;
    p.trigger = false;
    p.colliders = solids;
    for (Collider* c : solids) c->proxy_ = &p;
    const btTransform pose = BulletPose(p, position, rotation);
    rigid->setWorldTransform(pose);
    rigid->setInterpolationWorldTransform(pose);
    ApplyBodySettings(p);
}

void PhysicsWorld::Impl::ApplyBodySettings(Proxy& p) {
    const Rigidbody& body = *p.body;
    btRigidBody* rigid = p.rigid();
    p.dynamic = !body.isKinematic();
    p.layer = p.owner->layer();

    // Both kind bits are cleared first, so that a body which was kinematic can become dynamic
    // again; the other flags stay.
    int flags = rigid->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (!p.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid->setCollisionFlags(flags);
    if (p.dynamic) {
        btVector3 inertia(0, 0, 0);
        if (p.solid) {
            p.shape->calculateLocalInertia(body.mass(), inertia);
        } else {
            // No shape to measure: a solid ball of half a metre.
            const float i = 0.1f * body.mass();
            // A solid ball has 2/5·m·r², which at r = 0.5 is 0.1·m: a mass of 10 gives 1 on each
            // axis. Left at zero, Bullet would treat the body as unable to turn.
            inertia.setValue(i, i, i);
        }
        rigid->setMassProps(body.mass(), inertia);
        rigid->forceActivationState(ACTIVE_TAG);
        rigid->activate(true);
    } else {
        // A zero mass marks the body static as well; a static body is never deactivated by the world, so
        // a kinematic one marked so would stay awake for good and keep everything on it awake.
        rigid->setMassProps(0, btVector3(0, 0, 0));
        rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        // An awake kinematic body keeps everything touching it awake, so a still one may sleep; every
        // move wakes it again.
        rigid->forceActivationState(ACTIVE_TAG);
        // The true is needed: without it Bullet ignores the call for a kinematic object, and the
        // sleep timer would not restart.
        rigid->activate(true);
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    // setMassProps changes only the local inertia; the world tensor, which the joints' set-up
    // reads, has to be worked out again from it.
    rigid->updateInertiaTensor();

    int bodyFlags = rigid->getFlags();
    if (body.useGravity() && p.dynamic) {
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
        rigid->setFlags(bodyFlags);
        rigid->setGravity(detail::ToBt(settings.gravity));
    } else {
        // Zero gravity alone would not last, because adding a body to the Bullet world gives it
        // the world's gravity unless this flag is set.
        rigid->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(btVector3(0, 0, 0));
    }
    rigid->setDamping(BulletDamping(body.drag()), BulletDamping(body.angularDrag()));

    const btVector3 linear = FreeAxes(body.constraints(), Rigidbody::FreezePositionX);
    const btVector3 angular = FreeAxes(body.constraints(), Rigidbody::FreezeRotationX);
    rigid->setLinearFactor(linear);
    rigid->setAngularFactor(angular);
    // The factors hold back later impulses but not speed the body already has, so a newly frozen
    // axis loses it here: (3, −2, 1) with y frozen becomes (3, 0, 1).
    rigid->setLinearVelocity(rigid->getLinearVelocity() * linear);
    rigid->setAngularVelocity(rigid->getAngularVelocity() * angular);
    rigid->setSleepingThresholds(body.sleepLinearSpeed(), body.sleepAngularSpeed());
    // No gyroscopic term: a tumbling limb keeps its spin instead of precessing, which nobody sees in a
    // kicked ragdoll, and the term was a good part of setting up each step.
    rigid->setFlags(rigid->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Fast bodies (a kicked limb) sweep instead of passing through platforms; ordinary motion never does,
    // the sweep being the dearest part of a step.
    if (p.dynamic && p.solid) {
        // A shape with a smallest half size of 0.1 sweeps above 0.25 a step, one of 0.6 only above
        // 0.6. The swept sphere, at 0.8 of that half size, stays a little smaller than the shape.
        rigid->setCcdMotionThreshold(std::max(p.minExtent, kSweepAbove));
        rigid->setCcdSweptSphereRadius(p.minExtent * 0.8f);
    } else {
        // A threshold of zero switches Bullet's sweep off.
        rigid->setCcdMotionThreshold(0);
    }
}

// Builds the object for a single collider, whether static or an attached trigger. The proxy must
// be new, and the caller inserts it afterwards.
void PhysicsWorld::Impl::BuildStatic(Proxy& p, Collider& collider) {
    const Vec3 scale = p.transform->lossyScale();
    detail::BuiltShape built = detail::BuildShape({collider.Shape(scale)});
    p.shape = std::move(built.shape);
    p.childShapes = std::move(built.children);
    p.offset = built.offset;
    p.minExtent = built.minExtent;
    p.builtScale = scale;
    p.trigger = collider.isTrigger();
    p.solid = !p.trigger;
    p.dynamic = false;
    p.colliders = {&collider};
    collider.proxy_ = &p;
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    p.object->setUserPointer(&p);
    int flags = p.kind == Proxy::Kind::AttachedTrigger ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                       : btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    // Bullet skips pairs in which neither side is active; a trigger kept awake goes on meeting
    // bodies that sleep.
    if (p.kind == Proxy::Kind::AttachedTrigger) p.object->forceActivationState(DISABLE_DEACTIVATION);
    frames.Clear();
    Vec3 position;
    Quat rotation;
    ReadTransform(p, position, rotation);
    p.object->setWorldTransform(BulletPose(p, position, rotation));
}

// --- Joints ------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::AddJoint(Joint& joint) {
    // Only queued here, as its bodies may not be built yet; ResolveJoints makes the constraint
    // once they are in the world.
    joints.push_back(&joint);
    pendingJoints.push_back(&joint);
}

void PhysicsWorld::Impl::RemoveJoint(Joint& joint) {
    DestroyConstraint(joint);
    std::erase(joints, &joint);
    // This comes after DestroyConstraint, which queues the joint again as long as it is still
    // listed.
    std::erase(pendingJoints, &joint);
}

void PhysicsWorld::Impl::JointChanged(Joint& joint) {
    // Destroying is enough to apply a change: the joint is queued again and rebuilt from its new
    // values, with the rest pose kept because configured_ stays set. A joint without a constraint
    // will read the new values when it gets one.
    if (joint.native_) DestroyConstraint(joint);
}

void PhysicsWorld::Impl::DestroyConstraint(Joint& joint) {
    if (!joint.native_) return;
    btTypedConstraint* c = joint.native_;
    // A suspended joint's constraint has already been taken out of the world.
    if (!joint.suspended_) dynamics->removeConstraint(c);
    Proxy* a = detail::ProxyOf(&c->getRigidBodyA());
    Proxy* b = detail::ProxyOf(&c->getRigidBodyB());
    for (Proxy* p : {a, b}) {
        // The fixed body that stands for the world has no proxy.
        if (!p) continue;
        std::erase(p->joints, &joint);
        if (!joint.enableCollision_) {
            // One link per joint: drop one entry, another joint may join the same pair.
            const Proxy* other = p == a ? b : a;
            if (auto it = std::find(p->linked.begin(), p->linked.end(), other); it != p->linked.end())
                p->linked.erase(it);
        }
    }
    delete c;
    joint.native_ = nullptr;
    // A joint that is still registered waits to be made again, and is queued no more than once.
    if (std::find(joints.begin(), joints.end(), &joint) != joints.end() &&
        std::find(pendingJoints.begin(), pendingJoints.end(), &joint) == pendingJoints.end())
        pendingJoints.push_back(&joint);
}

void PhysicsWorld::Impl::SuspendJoint(Joint& joint, bool on) {
    if (!joint.native_ || joint.suspended_ == on) {
        // Without a constraint only the wish is noted; CreateConstraint reads it when it decides
        // whether to add the new one to the world.
        joint.suspended_ = on;
        return;
    }
    // Out of the world rather than merely disabled: Bullet walks every constraint of the world for each
    // island, and a fully pinned crowd is hundreds of one-body islands.
    if (on)
        dynamics->removeConstraint(joint.native_);
    else
        dynamics->addConstraint(joint.native_, !joint.enableCollision_);
    joint.suspended_ = on;
}

void PhysicsWorld::Impl::DropConstraints(Proxy& p) {
    // A copy again, because DestroyConstraint erases the joint from p.joints.
    for (Joint* j : std::vector<Joint*>(p.joints)) DestroyConstraint(*j);
}

void PhysicsWorld::Impl::ResolveJoints() {
    if (pendingJoints.empty()) return;
    std::vector<Joint*> waiting;
    // Working from a swapped-out list lets joints that are not ready go back into pendingJoints
    // without being visited twice in this pass.
    waiting.swap(pendingJoints);
    for (Joint* j : waiting) {
        if (j->native_ || std::find(joints.begin(), joints.end(), j) == joints.end()) continue;
        const Ref<Rigidbody> own = j->body();
        const Rigidbody* connected = j->connectedBody_.Get();
        // A joint whose connectedBody_ has no life block needs only its own body. One that names a
        // body waits until that body is in the world, and does not fall back to holding on to the
        // world if the body is gone.
        const bool ready = own && own->proxy_ && own->proxy_->inWorld &&
                           (!j->connectedBody_.LifeBlock() ||
                            (connected && connected->proxy_ && connected->proxy_->inWorld));
        if (ready) {
            CreateConstraint(*j);
        } else if (std::find(pendingJoints.begin(), pendingJoints.end(), j) == pendingJoints.end()) {
            pendingJoints.push_back(j);
        }
    }
}

// Expects what ResolveJoints has checked: the joint's own body, and the connected one if named,
// have proxies in the world.
void PhysicsWorld::Impl::CreateConstraint(Joint& joint) {
    Proxy& a = *joint.body()->proxy_;
    Rigidbody* connected = joint.connectedBody_.Get();
    Proxy* b = connected ? connected->proxy_ : nullptr;
    const bool hinge = joint.type_ == Joint::Type::Hinge;
    // Scaled by the scale the shape was built for, so that the anchor keeps its place on the
    // shape: (0, 0.5, 0) at scale 2 becomes (0, 1, 0).
    const Vec3 anchor = Scale(joint.anchor_, a.builtScale);
    const Quat frameRotation = detail::JointFrameRotation(joint.axis_, joint.secondaryAxis_, hinge);

    // Done once per joint. A constraint made again later, when the bodies have moved, still counts
    // its limits from the first pose.
    if (!joint.configured_) {
        // Fix the connected side where it is now: the rest pose of the joint.
        const Vec3 worldAnchor = ObjectPosition(a) + ObjectRotation(a) * anchor;
        const Quat worldRotation = ObjectRotation(a) * frameRotation;
        if (b) {
            const Quat inv = ObjectRotation(*b).Conjugate();
            joint.connectedAnchor_ = inv * (worldAnchor - ObjectPosition(*b));
            joint.connectedRotation_ = (inv * worldRotation).Normalized();
        } else {
            joint.connectedAnchor_ = worldAnchor;
            joint.connectedRotation_ = worldRotation;
        }
        joint.configured_ = true;
    }
    // Bullet frames are relative to each body's centre of mass.
    btTransform frameA(detail::ToBt(frameRotation), detail::ToBt(anchor - a.offset));
    // Connected anchors are stored from the object's origin and shifted by the offset only here,
    // so they stay valid when a rebuild moves the centre of mass. An anchor at height 1 with an
    // offset of 0.25 ends up at 0.75.
    btTransform frameB(detail::ToBt(joint.connectedRotation_),
                       detail::ToBt(b ? joint.connectedAnchor_ - b->offset : joint.connectedAnchor_));
    constexpr float rad = kDeg2Rad;
    detail::JointDef def{hinge, frameA, frameB, joint.low_ * rad, joint.high_ * rad, joint.swing1_ * rad,
                           joint.swing2_ * rad, joint.twist_ * rad};
    // Without a connected body the joint holds on to the world, whose frame is fixed where it was configured.
    btRigidBody& other = b ? *b->rigid() : btTypedConstraint::getFixedBody();
    btTypedConstraint* c = bullet->NewJoint(*a.rigid(), other, def);
    if (!joint.suspended_) dynamics->addConstraint(c, !joint.enableCollision_);
    joint.native_ = c;
    a.joints.push_back(&joint);
    if (b) b->joints.push_back(&joint);
    // Linked both ways, so that LinkedTo answers the same from either body. Two joints on one pair
    // leave two entries, and DestroyConstraint drops one for each.
    if (b && !joint.enableCollision_) {
        a.linked.push_back(b);
        b->linked.push_back(&a);
    }
}

// --- Poses -------------------------------------------------------------------------------------------

btTransform PhysicsWorld::Impl::BulletPose(const Proxy& p, Vec3 position, Quat rotation) const {
    // Bullet places an object by its centre of mass, so the offset is turned into the world and
    // added. At (5, 0, 0), turned half round about z, an offset of (0, 1, 0) puts the Bullet
    // origin at (5, −1, 0).
    return btTransform(detail::ToBt(rotation), detail::ToBt(position + rotation * p.offset));
}

// Undoes BulletPose with the same offset: (5, −1, 0) less the turned offset (0, −1, 0) is (5, 0,
// 0) again.
Vec3 PhysicsWorld::Impl::ObjectPosition(const Proxy& p) const {
    const btTransform& t = p.object->getWorldTransform();
    return detail::FromBt(t.getOrigin()) - detail::FromBt(t.getRotation()) * p.offset;
}

Quat PhysicsWorld::Impl::ObjectRotation(const Proxy& p) const {
    return detail::FromBt(p.object->getWorldTransform().getRotation());
}

// Puts the object in a new place without travelling there. A dynamic body keeps its velocity; a
// kinematic one is stopped, so that the jump does not count as speed.
void PhysicsWorld::Impl::Teleport(Proxy& p, Vec3 position, Quat rotation) {
    const btTransform pose = BulletPose(p, position, rotation);
    p.object->setWorldTransform(pose);
    if (btRigidBody* rigid = p.rigid()) {
        rigid->setInterpolationWorldTransform(pose);
        if (!p.dynamic) {
            rigid->setLinearVelocity(btVector3(0, 0, 0));
            rigid->setAngularVelocity(btVector3(0, 0, 0));
            rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
            rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        }
        rigid->activate(true);
        // Both ends of the interpolation move along, or the body would be drawn gliding from its
        // old place to the new one.
        p.pose.previousPosition = p.pose.currentPosition = position;
        p.pose.previousRotation = p.pose.currentRotation = rotation;
        PlaceFollowers(p);
    }
    // Refreshed at once, so the broad phase finds the object in its new place even before the next
    // step.
    if (p.inWorld) dynamics->updateSingleAabb(p.object.get());
    // Bodies wake those they touch through Bullet's islands once they are awake themselves; a static
    // collider moved away from under a sleeping body must wake it itself.
    if (p.kind != Proxy::Kind::Body) WakeTouching(p);
}

void PhysicsWorld::Impl::PlaceFollowers(Proxy& body) {
    if (body.followers.empty()) return;
    body.followersAt = body.object->getWorldTransform();
    // The object's origin, not the body's centre of mass: each follower adds its own offset to it.
    const Vec3 position = ObjectPosition(body);
    const Quat rotation = ObjectRotation(body);
    for (Proxy* f : body.followers) {
        f->object->setWorldTransform(BulletPose(*f, position, rotation));
        if (f->inWorld) dynamics->updateSingleAabb(f->object.get());
    }
}

// Wakes the dynamic bodies that share a contact manifold with p. It must run before p leaves the
// world, since its manifolds go with it. Each call walks all the manifolds of the world, and as
// Bullet keeps one while bounding boxes overlap, a body that is merely close may be woken too.
void PhysicsWorld::Impl::WakeTouching(const Proxy& p) {
    const btCollisionObject* self = p.object.get();
    if (!self || !p.inWorld) return;
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        // The object may stand on either side of a manifold.
        const btCollisionObject* other = m->getBody0() == self   ? m->getBody1()
                                         : m->getBody1() == self ? m->getBody0()
                                                                 : nullptr;
        if (!other) continue;
        if (const btRigidBody* rigid = btRigidBody::upcast(other);
            rigid && !rigid->isStaticOrKinematicObject())
            const_cast<btRigidBody*>(rigid)->activate(true);
    }
}

void PhysicsWorld::Impl::DetachAll() {
    while (!proxies.empty()) DeleteProxy(*proxies.back());
    for (Joint* j : joints) j->physics_ = nullptr;
    joints.clear();
    // Deleting the proxies destroyed their constraints, which queued the joints again; the queue
    // is emptied after that.
    pendingJoints.clear();
    // A component can point at this world without having a proxy, such as a collider still waiting
    // for Rebuild, so the scene is searched rather than the proxy list.
    for (const auto& body : world.FindObjectsOfType<Rigidbody>(true))
        if (body->physics_ == &self) body->physics_ = nullptr;
    for (const auto& collider : world.FindObjectsOfType<Collider>(true))
        if (collider->physics_ == &self) collider->physics_ = nullptr;
    dirty.clear();
    dirtyLives.clear();
}

}  // namespace engine
