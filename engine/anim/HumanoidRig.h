// A humanoid rig on a character model: builds the bone objects (with their shapes and the look's
// accessories) under its own object from a rig description, and keeps them in the description's order.
// The object it sits on is the model's root, at the feet; the root bone stands at its offset above it.
// Template copies share the description and point at their own copies of the bones. Where the rig is
// posed on demand, whatever reads its bones calls EnsurePosed first (bounds and ragdolls do).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/RigDescription.h"
#include "engine/anim/RigLook.h"
#include "engine/core/Component.h"

namespace engine {

class Animator;
class ActiveRagdoll;

class HumanoidRig final : public Behaviour<HumanoidRig> {
public:
    HumanoidRig() = default;
    HumanoidRig(const HumanoidRig& other);

    // Makes the bones (replacing any built before), each at its rest pose.
    void Build(std::shared_ptr<const RigDescription> description, const RigLook& look = {});
    bool built() const { return description_ != nullptr; }
    const std::shared_ptr<const RigDescription>& description() const { return description_; }

    int boneCount() const { return static_cast<int>(bones_.size()); }
    // Puts on the bones the pose their animator chose in the last animation phase, and then the show of
    // an active ragdoll's bodies taken in the render phase, where the animation system left them for a
    // reader (in a world nothing draws); otherwise the bones show them already.
    void EnsurePosed() const;

    // The bone object, or nullptr when that bone was destroyed or the index is out of range.
    Transform* bone(int index) const {
        return index >= 0 && index < boneCount() ? bones_[static_cast<size_t>(index)].Get() : nullptr;
    }
    Transform* bone(std::string_view name) const;
    // The bone's local position in the rest pose, proportions applied.
    Vec3 restPosition(int index) const { return restPositions_.at(static_cast<size_t>(index)); }
    // How position keys of clips scale on this build (its height times its leg length).
    float positionScale() const { return positionScale_; }

    // The world box around every shape of the model (bones and accessories); the root's position when
    // there is none.
    void WorldBounds(Vec3& min, Vec3& max) const;
    Vec3 WorldBoundsCenter() const;

private:
    friend class Animator;
    friend class ActiveRagdoll;
    std::shared_ptr<const RigDescription> description_;
    std::vector<Ref<Transform>> bones_;
    std::vector<Vec3> restPositions_;
    float positionScale_ = 1;
    // Animators whose chosen pose the bones may not show yet, in the order they chose it, and ragdolls
    // whose show of their bodies is taken but not yet on the bones (it goes over the pose).
    mutable std::vector<Ref<Animator>> pendingPoses_;
    mutable std::vector<Ref<ActiveRagdoll>> pendingShows_;
};

}  // namespace engine
