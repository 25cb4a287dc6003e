// Placement of a scene object: local position, rotation and scale relative to the parent, children in
// order, world placement derived on demand (and the world position and rotation remembered until the
// way to the root changes). Reparenting keeps the world placement or the local one.
// Every change of a local placement or parent ticks a shared clock, so a reader that keeps the tick of
// its last look can tell cheaply whether a world placement may have moved since (ChangedSince).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Behaviour<Transform> {
public:
    Transform() = default;
    // A copy carries the local placement only; the copy's hierarchy is rebuilt by the world.
    Transform(const Transform& other)
        : Behaviour<Transform>(other),
          localPosition_(other.localPosition_),
          localRotation_(other.localRotation_),
          localScale_(other.localScale_) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        Touch();
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vec3 localEulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(localEulerDegrees)); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Conjugate() * world; }

    Transform* parent() const { return parent_; }
    // Moves under a new parent (nullptr: the root). worldPositionStays keeps the world placement;
    // otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // OutOfRangeError past the end
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by name or by path "a/b/c", or nullptr.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    // The tick of the latest change of any transform.
    static uint64_t ChangeClock() { return changeClock_; }
    // Whether this transform or one of its ancestors changed after `tick` (a new transform counts as
    // changed).
    bool ChangedSince(uint64_t tick) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changedAt_ > tick) return true;
        return false;
    }

private:
    friend class World;
    void Touch() { changedAt_ = ++changeClock_; }

    static inline uint64_t changeClock_ = 0;
    uint64_t changedAt_ = ++changeClock_;
    // World position and rotation as last derived, and the clock then; still valid while nothing on the
    // way to the root changed since (every transform changed after tick zero).
    mutable uint64_t positionAt_ = 0, rotationAt_ = 0;
    mutable Vec3 position_{};
    mutable Quat rotation_{};
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
