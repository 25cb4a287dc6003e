/*
 * Keeps a joint's settings and passes each change to the physics world it is enabled in. Setters
 * that alter the joint's type, connected body or own frame also clear configured_, because the
 * stored connected frame no longer matches; limits and the collision flag leave it alone. Without
 * a world the settings are only stored, and OnEnable hands the joint over.
 */
#include "engine/physics/Joint.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Scene.h"

namespace engine {

// physics_ and native_ are left out on purpose: the constraint belongs to the source joint, so the
// copy starts inactive until its own OnEnable.
Joint::Joint(const Joint& other)
    : Behaviour<Joint>(other),
      type_(other.type_),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      secondaryAxis_(other.secondaryAxis_),
      swing1_(other.swing1_),
      swing2_(other.swing2_),
      twist_(other.twist_),
      low_(other.low_),
      high_(other.high_),
      enableCollision_(other.enableCollision_),
      suspended_(other.suspended_),
      configured_(other.configured_),
      connectedAnchor_(other.connectedAnchor_),
      connectedRotation_(other.connectedRotation_) {}

void Joint::OnEnable() {
    physics_ = PhysicsWorld::Find(world());
    if (physics_) physics_->impl_->AddJoint(*this);
}

void Joint::OnDisable() {
    if (physics_) physics_->impl_->RemoveJoint(*this);
    physics_ = nullptr;
}

void Joint::Changed() {
    if (physics_) physics_->impl_->JointChanged(*this);
}

Ref<Rigidbody> Joint::body() const {
    return gameObject().GetComponent<Rigidbody>();
}

void Joint::SetType(Type type) {
    type_ = type;
    configured_ = false;
    Changed();
}

void Joint::SetConnectedBody(Ref<Rigidbody> body) {
    connectedBody_ = std::move(body);
    configured_ = false;
    Changed();
}

void Joint::SetAnchor(Vec3 anchor) {
    anchor_ = anchor;
    configured_ = false;
    Changed();
}

void Joint::SetAxis(Vec3 axis) {
    axis_ = axis;
    configured_ = false;
    Changed();
}

void Joint::SetSecondaryAxis(Vec3 axis) {
    secondaryAxis_ = axis;
    configured_ = false;
    Changed();
}

void Joint::SetConeLimits(float swing1, float swing2, float twist) {
    // Limits are relative to the rest pose, so configured_ stays set and the rest pose survives
    // the change.
    swing1_ = std::clamp(swing1, 0.0f, 175.0f);
    swing2_ = std::clamp(swing2, 0.0f, 175.0f);
    twist_ = std::clamp(twist, 0.0f, 175.0f);
    Changed();
}

void Joint::SetHingeLimits(float low, float high) {
    // Accepts the bounds in either order: (30, -10) is stored as low -10, high 30.
    low_ = std::min(low, high);
    high_ = std::max(low, high);
    Changed();
}

void Joint::SetSuspended(bool on) {
    // While in a world, the switch is left wholly to SuspendJoint and suspended_ is not written
    // here; otherwise only the flag changes.
    if (physics_)
        physics_->impl_->SuspendJoint(*this, on);
    else
        suspended_ = on;
}

void Joint::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Changed();
}

}  // namespace engine
