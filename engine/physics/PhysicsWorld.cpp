// The step pipeline of the physics world: read what code did to transforms, step Bullet once, write the
// new poses back, then report contacts; and the interpolated poses shown while rendering.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Scene.h"

namespace engine {

using detail::ContactEvent;
using detail::Proxy;

namespace {

std::vector<std::pair<const World*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsWorld*>> registry;
    return registry;
}

bool IsFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// --- Public surface ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world, Settings settings)
    : impl_(std::make_unique<Impl>(*this, world, std::move(settings))) {
    for (const auto& [w, p] : Registry())
        if (w == &world)
            Log::Assertion(
                "A second PhysicsWorld for one World: keep one per World; the newest one serves it now");
    Registry().emplace_back(&world, this);
    world.AddSubsystem(*this);
    // Components enabled before the physics world existed join it now.
    for (const auto& body : world.FindObjectsOfType<Rigidbody>())
        if (body->isActiveAndEnabled() && !body->physics_) {
            body->physics_ = this;
            impl_->AddBody(*body);
        }
    for (const auto& collider : world.FindObjectsOfType<Collider>())
        if (collider->isActiveAndEnabled() && !collider->physics_) {
            collider->physics_ = this;
            impl_->MarkDirty(collider->gameObject());
        }
    for (const auto& joint : world.FindObjectsOfType<Joint>())
        if (joint->isActiveAndEnabled() && !joint->physics_) {
            joint->physics_ = this;
            impl_->AddJoint(*joint);
        }
}

PhysicsWorld::~PhysicsWorld() {
    impl_->world.RemoveSubsystem(*this);
    auto& registry = Registry();
    std::erase_if(registry, [this](const auto& entry) { return entry.second == this; });
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    const auto& registry = Registry();
    for (auto it = registry.rbegin(); it != registry.rend(); ++it)
        if (it->first == &world) return it->second;
    return nullptr;
}

World& PhysicsWorld::world() const {
    return impl_->world;
}
const LayerMatrix& PhysicsWorld::layers() const {
    return impl_->settings.layers;
}

void PhysicsWorld::SetLayers(const LayerMatrix& layers) {
    impl_->settings.layers = layers;
    // Pairs made under the old matrix go; the broadphase asks the new one when it makes them again.
    for (const auto& p : impl_->proxies) impl_->MarkDirty(*p->owner);
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->settings.gravity;
}

const PhysicsPieces& PhysicsWorld::pieces() const {
    return impl_->settings.pieces;
}

void PhysicsWorld::SetPieces(const PhysicsPieces& pieces) {
    if (pieces != impl_->settings.pieces) impl_->Assemble(pieces);
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->settings.gravity = gravity;
    impl_->dynamics->setGravity(detail::ToBt(gravity));
    for (const auto& p : impl_->proxies)
        if (btRigidBody* rigid = p->rigid(); rigid && p->dynamic && p->body->useGravity()) {
            rigid->setGravity(detail::ToBt(gravity));
            rigid->activate(true);
        }
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

void PhysicsWorld::Render() {
    // The same residual the frame loop keeps: game time since the last fixed step.
    Impl& s = *impl_;
    s.residual = std::clamp(s.residual + Time::deltaTime() - s.stepsThisFrame * Time::kFixedDeltaTime, 0.0f,
                            Time::kFixedDeltaTime);
    s.stepsThisFrame = 0;
    if (s.settings.interpolatePoses) s.ShowInterpolated();
}

void PhysicsWorld::EndFrame() {
    if (impl_->settings.interpolatePoses) impl_->RestorePhysicsPoses();
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(std::count_if(impl_->proxies.begin(), impl_->proxies.end(),
                                          [](const auto& p) { return p->kind == Proxy::Kind::Body; }));
}

int PhysicsWorld::awakeBodyCount() const {
    return static_cast<int>(std::count_if(impl_->proxies.begin(), impl_->proxies.end(), [](const auto& p) {
        return p->kind == Proxy::Kind::Body && p->dynamic && p->inWorld && p->object->isActive();
    }));
}

int PhysicsWorld::touchingPairCount() const {
    return static_cast<int>(impl_->contacts.touchingPairs());
}
long PhysicsWorld::stepCount() const {
    return impl_->steps;
}

// --- One step ----------------------------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    SyncFromTransforms();
    // Exactly one Bullet step of dt: no sub-stepping, no internal interpolation.
    dynamics->stepSimulation(dt, 0, dt);
    ++steps;
    ++stepsThisFrame;
    WriteBack();
    contacts.Gather(*dispatcher);
    Dispatch();
}

void PhysicsWorld::Impl::SyncFromTransforms() {
    frames.Clear();
    // Shapes and settings changed since the last step.
    while (!dirty.empty()) {
        std::vector<Ref<GameObject>> batch;
        batch.swap(dirty);
        dirtyLives.clear();
        for (const auto& object : batch)
            if (GameObject* go = object.Get(); go && !go->destroyed()) Rebuild(*go);
    }

    for (size_t i = 0; i < proxies.size(); ++i) {
        Proxy& p = *proxies[i];
        if (p.owner->layer() != p.layer) {
            // The broadphase filters by layer when it makes pairs: re-enter under the new layer.
            const bool wasIn = p.inWorld;
            Extract(p);
            p.layer = p.owner->layer();
            if (wasIn) Insert(p);
        }
        if (p.kind == Proxy::Kind::AttachedTrigger || !p.inWorld) continue;
        SyncProxy(p);
        // Attached triggers go where the body is now, unless it has not moved since they were placed.
        if (p.kind == Proxy::Kind::Body && !p.followers.empty() &&
            !(p.object->getWorldTransform() == p.followersAt))
            PlaceFollowers(p);
    }
    // Joints join last: a new joint's rest pose is the one its bodies have now, after code moved them.
    ResolveJoints();
}

void PhysicsWorld::Impl::SyncProxy(Proxy& p) {
    Vec3 position;
    Quat rotation;
    if (ReadTransform(p, position, rotation)) {
        if (!IsFinite(position) || !IsFinite(rotation)) {
            Log::Warning("Physics: '" + p.owner->name() +
                         "' was moved to a non-finite pose; the body stays where it was");
            WriteTransform(p, ObjectPosition(p), ObjectRotation(p));
            return;
        }
        if (p.transform->lossyScale() != p.builtScale) MarkDirty(*p.owner);  // rebuilt before the next step
        Teleport(p, position, rotation);
    }
    p.movedByStep = false;
    if (!p.movePending) return;
    p.movePending = false;
    Rigidbody& body = *p.body;
    const Vec3 target = body.movePosition_.value_or(ObjectPosition(p));
    const Quat targetRotation = body.moveRotation_.value_or(ObjectRotation(p)).Normalized();
    body.movePosition_.reset();
    body.moveRotation_.reset();
    if (!IsFinite(target) || !IsFinite(targetRotation)) {
        Log::Warning("Physics: '" + p.owner->name() + "' was asked to move to a non-finite pose; ignored");
        return;
    }
    btRigidBody* rigid = p.rigid();
    const btTransform pose = BulletPose(p, target, targetRotation);
    if (p.dynamic) {
        // A dynamic body is placed at the target and keeps its velocity; rendering still shows it coming
        // from where it was.
        rigid->setWorldTransform(pose);
        rigid->setInterpolationWorldTransform(pose);
        rigid->activate(true);
    } else {
        // A kinematic body sweeps there during the step: Bullet derives its velocity from the move.
        rigid->setWorldTransform(pose);
        rigid->activate(true);
        p.movedByStep = true;
    }
    // An awake moving body wakes what it touches through Bullet's islands; nothing more to do here.
    dynamics->updateSingleAabb(rigid);
}

bool PhysicsWorld::Impl::ReadTransform(Proxy& p, Vec3& position, Quat& rotation) {
    detail::PoseSync& s = p.pose;
    // Nothing on the way to the root changed: the world placement is the one last seen, without working
    // out the parents' frames.
    if (s.known && !p.transform->ChangedSince(s.seenAt)) return false;
    s.seenAt = Transform::ChangeClock();
    const Transform* parent = p.transform->parent();
    const detail::Frame& frame = frames.Of(parent);
    const Vec3 lp = p.transform->localPosition();
    const Quat lr = p.transform->localRotation();
    if (s.known && s.parent == parent && s.localPosition == lp && s.localRotation == lr &&
        s.parentFrame == frame)
        return false;
    position = frame.Apply(lp);
    rotation = parent ? (frame.q * lr).Normalized() : lr;
    s.known = true;
    s.parent = parent;
    s.parentFrame = frame;
    s.toParentKnown = false;
    s.localPosition = lp;
    s.localRotation = lr;
    return true;
}

void PhysicsWorld::Impl::WriteTransform(Proxy& p, Vec3 position, Quat rotation) {
    Transform& t = *p.transform;
    const Transform* parent = t.parent();
    detail::PoseSync& s = p.pose;
    if (parent) {
        // The parent's frame as last seen holds while nothing above has changed since.
        if (!s.known || s.parent != parent || parent->ChangedSince(s.seenAt)) {
            s.parentFrame = frames.Of(parent);
            s.toParentKnown = false;
        }
        if (!s.toParentKnown) {
            s.toParent = detail::InverseFrame::Of(s.parentFrame);
            s.toParentKnown = true;
        }
        t.SetLocalPosition(s.toParent.Apply(position));
        t.SetLocalRotation(s.parentFrame.q.Conjugate() * rotation);
    } else {
        s.parentFrame = detail::IdentityFrame();
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    s.known = true;
    s.seenAt = Transform::ChangeClock();
    s.parent = parent;
    s.localPosition = t.localPosition();
    s.localRotation = t.localRotation();
}

void PhysicsWorld::Impl::WriteBack() {
    for (const auto& owned : proxies) {
        Proxy& p = *owned;
        if (p.kind != Proxy::Kind::Body || !p.inWorld) continue;
        btRigidBody* rigid = p.rigid();
        const bool moving = p.dynamic ? rigid->isActive() : p.movedByStep;
        // A kinematic body wakes what touches it only in the steps it moves in: still, it sleeps at once,
        // so the bodies resting on it may sleep and the broadphase leaves it alone.
        if (!p.dynamic && !p.movedByStep) rigid->setActivationState(ISLAND_SLEEPING);
        if (!moving) {
            p.pose.previousPosition = p.pose.currentPosition;
            p.pose.previousRotation = p.pose.currentRotation;
            continue;
        }
        const btTransform& pose = rigid->getWorldTransform();
        const Quat rotation = detail::FromBt(pose.getRotation());
        const Vec3 position = detail::FromBt(pose.getOrigin()) - rotation * p.offset;
        if (!IsFinite(position) || !IsFinite(rotation) ||
            !IsFinite(detail::FromBt(rigid->getLinearVelocity()))) {
            // The solver blew up on this body: put it back where it last was, at rest.
            Log::Warning("Physics: '" + p.owner->name() +
                         "' reached a non-finite state; reset to its last pose");
            rigid->setLinearVelocity(btVector3(0, 0, 0));
            rigid->setAngularVelocity(btVector3(0, 0, 0));
            Teleport(p, p.pose.currentPosition, p.pose.currentRotation);
            continue;
        }
        p.pose.previousPosition = p.pose.currentPosition;
        p.pose.previousRotation = p.pose.currentRotation;
        p.pose.currentPosition = position;
        p.pose.currentRotation = rotation;
        WriteTransform(p, position, rotation);
    }
}

// --- Contact reports ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::Dispatch() {
    const std::vector<ContactEvent>& events = contacts.events();
    // Callbacks may add or remove bodies (which only touches the pair table), never the event list.
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        if (Collider* a = e.a.Get(); a && e.b.Get()) Deliver(*a, *e.b, e, true);
        if (Collider* b = e.b.Get(); b && e.a.Get()) Deliver(*b, *e.a, e, false);
    }
}

void PhysicsWorld::Impl::Deliver(Collider& self, Collider& other, const ContactEvent& e, bool sideA) {
    // Components of the receiving object, as they are now; each is checked again before its call.
    std::vector<Ref<Component>> targets;
    targets.reserve(self.gameObject().components().size());
    for (const auto& c : self.gameObject().components()) targets.emplace_back(c.get());
    const Ref<Collider> otherRef(other);

    Collision collision;
    if (e.type == ContactEvent::Type::CollisionEnter) {
        collision.gameObject = Ref<GameObject>(other.gameObject());
        collision.collider = otherRef;
        collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        const auto& raw = contacts.contacts();
        collision.contacts.reserve(e.count);
        for (uint32_t k = e.first; k < e.first + e.count; ++k) {
            const detail::RawContact& rc = raw[k];
            collision.contacts.push_back({rc.point, sideA ? rc.normal : -rc.normal, rc.distance,
                                          sideA ? rc.colliderA : rc.colliderB,
                                          sideA ? rc.colliderB : rc.colliderA});
        }
    }
    static constexpr const char* kLabels[] = {"OnCollisionEnter", "OnTriggerEnter", "OnTriggerStay",
                                              "OnTriggerExit"};
    const char* label = kLabels[static_cast<int>(e.type)];
    for (const auto& target : targets) {
        Component* c = target.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Collider* o = otherRef.Get();
        if (!o) return;
        try {
            switch (e.type) {
                case ContactEvent::Type::CollisionEnter:
                    c->OnCollisionEnter(collision);
                    break;
                case ContactEvent::Type::TriggerEnter:
                    c->OnTriggerEnter(*o);
                    break;
                case ContactEvent::Type::TriggerStay:
                    c->OnTriggerStay(*o);
                    break;
                case ContactEvent::Type::TriggerExit:
                    c->OnTriggerExit(*o);
                    break;
            }
        } catch (...) {
            LogCaughtException(std::string(label) + " of " + c->DebugName(), std::current_exception());
        }
    }
}

// --- Rendering poses ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::ShowInterpolated() {
    const float alpha = residual / Time::kFixedDeltaTime;
    frames.Clear();
    for (const auto& owned : proxies) {
        Proxy& p = *owned;
        if (p.kind != Proxy::Kind::Body || !p.inWorld || !p.body->interpolate()) continue;
        detail::PoseSync& s = p.pose;
        if (s.previousPosition == s.currentPosition && s.previousRotation == s.currentRotation) continue;
        // Only a transform still holding the physics pose is shown interpolated; one that code moved
        // since the step shows where code put it (and teleports the body at the next step).
        const Transform* parent = p.transform->parent();
        if (!s.known || parent != s.parent || p.transform->localPosition() != s.localPosition ||
            p.transform->localRotation() != s.localRotation || !(frames.Of(parent) == s.parentFrame))
            continue;
        const Vec3 position = Lerp(s.previousPosition, s.currentPosition, alpha);
        const Quat rotation = Slerp(s.previousRotation, s.currentRotation, alpha);
        Transform& t = *p.transform;
        if (parent) {
            t.SetLocalPosition(frames.ToLocal(parent, position));
            t.SetLocalRotation(frames.Of(parent).q.Conjugate() * rotation);
        } else {
            t.SetLocalPosition(position);
            t.SetLocalRotation(rotation);
        }
        s.showing = true;
        s.shownPosition = t.localPosition();
        s.shownRotation = t.localRotation();
    }
}

void PhysicsWorld::Impl::RestorePhysicsPoses() {
    for (const auto& owned : proxies) {
        detail::PoseSync& s = owned->pose;
        if (!s.showing) continue;
        s.showing = false;
        Transform& t = *owned->transform;
        if (t.localPosition() == s.shownPosition && t.localRotation() == s.shownRotation) {
            t.SetLocalPosition(s.localPosition);
            t.SetLocalRotation(s.localRotation);
            s.localRotation = t.localRotation();  // as the transform stores it, for the next comparison
        }
    }
}

}  // namespace engine
