/*
 * Keeps a body's settings and steers its Bullet body while the component has a proxy in a physics
 * world. Setters of mass, drag, constraints and the like store the value and mark the object for a
 * rebuild at the next step's sync. Velocities, forces and direct placements reach Bullet at once,
 * while MovePosition and MoveRotation leave a target for that sync to consume. Without a proxy,
 * velocities stay in the component and poses go to the transform.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Scene.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

// The Y and Z bits must be the two directly above xBit. With xBit 1, a mask of 5 (1 + 4) zeroes x
// and z and keeps y.
Vec3 Masked(Vec3 v, int constraints, int xBit) {
    return {(constraints & xBit) ? 0.0f : v.x, (constraints & (xBit << 1)) ? 0.0f : v.y,
            (constraints & (xBit << 2)) ? 0.0f : v.z};
}

}  // namespace

// Only settings are copied. Velocities, pending moves and the link to the physics world are left
// out, since two components sharing a proxy would steer one Bullet body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour<Rigidbody>(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      interpolate_(other.interpolate_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      constraints_(other.constraints_),
      sleepLinear_(other.sleepLinear_),
      sleepAngular_(other.sleepAngular_) {}

void Rigidbody::OnEnable() {
    // With no physics world yet this stays null, which is how the PhysicsWorld constructor
    // recognises enabled bodies it still has to adopt.
    physics_ = PhysicsWorld::Find(world());
    if (physics_) physics_->impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->impl_->RemoveBody(*this);
    physics_ = nullptr;
}

// A proxy implies that physics_ is set; the code here relies on that and tests only the proxy.
void Rigidbody::Changed() {
    if (proxy_) physics_->impl_->MarkDirty(gameObject());
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps AddForce from dividing by zero, and Bullet would treat a mass of 0 as a
    // static body.
    mass_ = std::max(mass, 1e-4f);
    Changed();
}

void Rigidbody::SetKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    Changed();
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    Changed();
}

void Rigidbody::SetConstraints(int mask) {
    if (constraints_ == mask) return;
    constraints_ = mask;
    Changed();
}

void Rigidbody::SetSleepThresholds(float linearSpeed, float angularSpeed) {
    sleepLinear_ = std::max(linearSpeed, 0.0f);
    sleepAngular_ = std::max(angularSpeed, 0.0f);
    Changed();
}

void Rigidbody::SetFreezeRotation(bool on) {
    SetConstraints(on ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation));
}

Vec3 Rigidbody::velocity() const {
    return proxy_ ? FromBt(proxy_->rigid()->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    // Frozen axes are dropped before the value is stored or passed on, so impulses, which also
    // come through here, cannot push along them.
    v = Masked(v, constraints_, FreezePositionX);
    if (!proxy_) {
        velocity_ = v;
        return;
    }
    // A kinematic body gets its velocity from its moves, so a value set by hand is ignored.
    if (isKinematic_) return;
    proxy_->rigid()->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a non-zero velocity has to wake it; a zero one lets
    // it sleep on.
    if (v.SqrLength() > 0) proxy_->rigid()->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return proxy_ ? FromBt(proxy_->rigid()->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    w = Masked(w, constraints_, FreezeRotationX);
    if (!proxy_) {
        angularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    proxy_->rigid()->setAngularVelocity(ToBt(w));
    if (w.SqrLength() > 0) proxy_->rigid()->activate(true);
}

// Force and Acceleration add to Bullet's force total and act during the next step. Impulse and
// VelocityChange alter the velocity at once and also work without a proxy. With mass 2, an impulse
// of 10 adds a velocity of 5, and an acceleration of 3 becomes a force of 6.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic_ || !IsFinite(force)) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            if (!proxy_) return;  // forces act during steps, and this body takes part in none
            proxy_->rigid()->applyCentralForce(ToBt(mode == ForceMode::Force ? force : force * mass_));
            proxy_->rigid()->activate(true);
            return;
        case ForceMode::Impulse:
            SetVelocity(velocity() + force / mass_);
            return;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            return;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_ || !IsFinite(torque)) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            if (!proxy_) return;
            if (mode == ForceMode::Force) {
                proxy_->rigid()->applyTorque(ToBt(torque));
            } else {
                // An angular acceleration: scale by the inertia about each axis.
                const btVector3 inertia = proxy_->rigid()->getLocalInertia();
                proxy_->rigid()->applyTorque(ToBt(torque) * inertia.length() / std::sqrt(3.0f));
            }
            proxy_->rigid()->activate(true);
            return;
        case ForceMode::Impulse:
            // The change in spin depends on the world inverse inertia, which only the Bullet body
            // has.
            if (!proxy_) return;
            SetAngularVelocity(angularVelocity() +
                               FromBt(proxy_->rigid()->getInvInertiaTensorWorld() * ToBt(torque)));
            return;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + torque);
            return;
    }
}

// Asks the physics world first, because between Render() and EndFrame() the transform may hold an
// interpolated pose.
Vec3 Rigidbody::position() const {
    return proxy_ ? physics_->impl_->ObjectPosition(*proxy_) : transform().position();
}
Quat Rigidbody::rotation() const {
    return proxy_ ? physics_->impl_->ObjectRotation(*proxy_) : transform().rotation();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return proxy_ ? FromBt(proxy_->rigid()->getCenterOfMassPosition()) : transform().position();
}

// The offset is in the object's own axes: WriteBack rotates it and subtracts it from Bullet's
// origin to find the object's position.
Vec3 Rigidbody::centerOfMass() const {
    return proxy_ ? proxy_->offset : Vec3{};
}

// Moves the transform and the Bullet body together, without waiting for a step as MovePosition
// does.
void Rigidbody::SetPosition(Vec3 p) {
    if (!IsFinite(p)) return;
    const Quat r = rotation();
    transform().SetPosition(p);
    if (proxy_) physics_->impl_->Teleport(*proxy_, p, r);
}

void Rigidbody::SetRotation(Quat q) {
    q = q.Normalized();
    const Vec3 p = position();
    transform().SetRotation(q);
    if (proxy_) physics_->impl_->Teleport(*proxy_, p, q);
}

// The target waits for SyncProxy, which places a dynamic body there and sweeps a kinematic one. A
// second call before the step replaces the first, and a rotation not asked for stays as it is.
void Rigidbody::MovePosition(Vec3 p) {
    if (!proxy_) {
        transform().SetPosition(p);
        return;
    }
    movePosition_ = p;
    proxy_->movePending = true;
}

void Rigidbody::MoveRotation(Quat q) {
    if (!proxy_) {
        transform().SetRotation(q);
        return;
    }
    // Shares the pending flag with MovePosition, so both calls before one step make a single move.
    moveRotation_ = q;
    proxy_->movePending = true;
}

// WriteBack puts a still kinematic body into Bullet's sleeping state, so kinematic bodies are
// excluded here and report false.
bool Rigidbody::IsSleeping() const {
    return proxy_ && !isKinematic_ && !proxy_->rigid()->isActive();
}

void Rigidbody::WakeUp() {
    if (proxy_ && !isKinematic_) proxy_->rigid()->activate(true);
}

void Rigidbody::Sleep() {
    if (!proxy_ || isKinematic_) return;
    btRigidBody* rigid = proxy_->rigid();
    // Velocities are cleared first, or the body would resume its old motion when something wakes
    // it.
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
    rigid->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
