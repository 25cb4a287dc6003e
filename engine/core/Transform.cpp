/*
 * Derives world placement by walking up the parent chain and converts a requested world placement
 * back into the stored local values. Setters stamp the transform with a new tick, and the
 * remembered position and rotation stay in use until a stamp on the way to the root is newer.
 * Reparenting edits both child lists before it tells the world.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (ChangedSince(positionAt_)) {
        position_ = parent_->TransformPoint(localPosition_);
        // Stamped with the shared clock, so changes outside this chain leave the remembered value
        // valid.
        positionAt_ = changeClock_;
    }
    return position_;
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (ChangedSince(rotationAt_)) {
        rotation_ = (parent_->rotation() * localRotation_).Normalized();
        rotationAt_ = changeClock_;
    }
    return rotation_;
}

Vec3 Transform::lossyScale() const {
    // Rotations between levels are ignored, so under a rotated parent with uneven scale this is an
    // approximation.
    return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec3 p = localPosition_ + localRotation_ * Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint's steps in reverse: offset, rotation, then scale. An axis scaled to
    // nearly zero has no inverse and yields 0.
    const Vec3 unrotated = localRotation_.Conjugate() * (inParent - localPosition_);
    auto safeDiv = [](float v, float s) { return std::abs(s) > 1e-9f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(Quat q) {
    localRotation_ = parent_ ? (parent_->rotation().Conjugate() * q).Normalized() : q.Normalized();
    Touch();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 dir = worldTarget - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays.
    if (dir.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starting at the new parent itself also rejects making a transform its own parent.
    for (Transform* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Warning("SetParent: '" + name() + "' cannot become a child of its own descendant");
            return;
        }
    }
    // Read before relinking, because afterwards they would be derived through the new parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Touch();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        auto safeDiv = [](float v, float s) { return std::abs(s) > 1e-9f ? v / s : v; };
        // A world scale of 2 under a parent scaled by 4 becomes 0.5; for a parent axis near zero
        // the world value is kept.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    world().OnReparented(gameObject());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw OutOfRangeError("child index " + std::to_string(index) + " of '" + name() + "' with " +
                              std::to_string(childCount()) + " children");
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // Clamped after the removal: among three siblings the valid indexes are 0 to 2, and 2 appends.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name, so a failed branch moves on to the next match.
        if (Transform* deeper = child->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, which therefore counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace engine
