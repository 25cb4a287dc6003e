// Hooks animation into the frame of one scene world:
//   Animate(dt): every active ragdoll first puts back the bones it showed its bodies on, then every
//     animator poses its rig, then every active ragdoll takes that pose as the target its muscles and
//     pins pull toward during the next fixed steps.
//   Render(): every active ragdoll shows its bodies on the rig's bones, so the model is drawn where the
//     ragdoll is (with the physics world's interpolated poses, hence register after PhysicsWorld).
// In a world nothing draws, a rig is posed, and a ragdoll's show (taken in Render) put on it, only when
// something reads its bones (see HumanoidRig::EnsurePosed): the state machines still move on every
// frame, and the bones read show exactly what they would have shown. Register it after the PhysicsWorld
// and before the renderer. Destroy it before its scene world.
#pragma once

#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class World;
class Animator;
class ActiveRagdoll;

struct AnimationSettings {
    // Every animator poses its rig each frame. A world nothing draws (headless) turns this off: a rig is
    // then posed when its bones are read (an awake ragdoll's targets, bounds, muscle targets), which
    // most rigs of a headless run never are.
    bool poseEveryFrame = true;
};

class AnimationSystem final : public Subsystem {
public:
    explicit AnimationSystem(World& world, AnimationSettings settings = {});
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The animation system serving a scene world, or nullptr.
    static AnimationSystem* Find(const World& world);

    const AnimationSettings& settings() const { return settings_; }

    void Animate(float dt) override;
    void Render() override;

private:
    friend class Animator;
    friend class ActiveRagdoll;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ActiveRagdoll& ragdoll);
    void Remove(ActiveRagdoll& ragdoll);

    World& world_;
    AnimationSettings settings_;
    std::vector<Animator*> animators_;
    std::vector<ActiveRagdoll*> ragdolls_;
};

}  // namespace engine
