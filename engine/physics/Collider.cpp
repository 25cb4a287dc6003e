/*
 * Turns collider settings into scaled geometry and tells the physics world when that geometry is
 * out of date. Setters store a value and call Changed, which marks the whole object dirty; Shape
 * is then computed from the stored settings and the scale passed in. The link to the world exists
 * only between OnEnable and OnDisable, so a setter called outside that span just stores its value.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/Scene.h"

namespace engine {

namespace {
Vec3 Abs(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
}  // namespace

float ColliderShape::Volume() const {
    switch (kind) {
        case Kind::Box:
            return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
        case Kind::Sphere:
            return 4.0f / 3.0f * kPi * radius * radius * radius;
        case Kind::Capsule:
            // A cylinder of length height plus the two end caps, which together make one full
            // sphere.
            return kPi * radius * radius * (height + 4.0f / 3.0f * radius);
    }
    return 0;
}

void Collider::SetTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    Changed();
}

void Collider::SetCenter(Vec3 c) {
    center_ = c;
    Changed();
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    return gameObject().GetComponent<Rigidbody>();
}

void Collider::OnEnable() {
    physics_ = PhysicsWorld::Find(world());
    if (physics_) physics_->impl_->MarkDirty(gameObject());
}

void Collider::OnDisable() {
    // The world must drop the collider while the pointer is still set; clearing it afterwards
    // turns later Changed calls into no-ops.
    if (physics_) physics_->impl_->RemoveCollider(*this);
    physics_ = nullptr;
}

void Collider::Changed() {
    if (physics_) physics_->impl_->MarkDirty(gameObject());
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = Abs(size);
    Changed();
}

ColliderShape BoxCollider::Shape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = Scale(size_, Abs(scale)) * 0.5f;
    // The centre keeps the sign of the scale while the extents do not: under x scale -2, size 1
    // gives half extent 1, but centre 0.5 moves to -1.
    s.center = Scale(center(), scale);
    return s;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    Changed();
}

ColliderShape SphereCollider::Shape(Vec3 scale) const {
    const Vec3 a = Abs(scale);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under (1, 3, 2) becomes
    // 1.5.
    s.radius = radius_ * std::max({a.x, a.y, a.z});
    s.center = Scale(center(), scale);
    return s;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Assertion("CapsuleCollider::SetDirection(" + std::to_string(axis) +
                       "): use 0 (x), 1 (y) or 2 (z)");
        return;
    }
    direction_ = axis;
    Changed();
}

ColliderShape CapsuleCollider::Shape(Vec3 scale) const {
    const Vec3 a = Abs(scale);
    const float along = direction_ == 0 ? a.x : direction_ == 1 ? a.y : a.z;
    const float across = direction_ == 0   ? std::max(a.y, a.z)
                         : direction_ == 1 ? std::max(a.x, a.z)
                                           : std::max(a.x, a.y);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_ * across;
    // Converts total height to the distance between cap centres. Radius 0.5, height 2 along y
    // under scale (1, 2, 1) gives 4 - 1 = 3; under (3, 1, 1) the radius is 1.5 and 2 - 3 is raised
    // to 0, a sphere.
    s.height = std::max(height_ * along - 2 * s.radius, 0.0f);
    s.axis = direction_;
    s.center = Scale(center(), scale);
    return s;
}

}  // namespace engine
