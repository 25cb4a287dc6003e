// The active ragdoll of a character model: one rigid body per main bone of a HumanoidRig (pelvis, chest,
// head, upper and lower arms and legs), built under this component's object and joined to its parent
// part by the rig's cone-twist or hinge joints. Each fixed step, before physics, the muscles drive every
// joint toward the animated pose (muscle weight) and the pins pull every body toward the animated world
// pose (pin weight); both weights are clamped to [0, 1]. At 0 and 0 it is a limp ragdoll under gravity;
// at 1 and 1 it follows the animation closely. After a moment at a pin weight of kRestingPin or more the
// joints rest, the pins alone keeping every body on the animated pose (half the cost of a running crowd,
// and most of a get-up's); any lower pin weight brings them back before the next step. The model is drawn
// where the ragdoll is: each frame its bodies are shown on the rig's bones (see AnimationSystem); where the
// rig is posed on demand, the show is taken then and put on the bones when they are read. The muscles list is
// in the rig's fixed order, so two ragdolls of the same rig pair up muscle by muscle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Component.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class AnimationSystem;

// A weight in [0, 1]: a value outside is clamped when it is assigned.
class UnitWeight {
public:
    constexpr UnitWeight(float value = 1) : value_(Clamp01(value)) {}
    UnitWeight& operator=(float value) {
        value_ = Clamp01(value);
        return *this;
    }
    constexpr operator float() const { return value_; }

private:
    float value_;
};

struct Muscle {
    std::string name;          // the bone it moves
    Ref<Rigidbody> rigidbody;  // the body on the muscle's joint
    Ref<Joint> joint;          // the joint to its parent muscle's body; none for the root
    Ref<Transform>
        target;       // the bone it follows: animated after the animation step, showing the body once drawn
    int parent = -1;  // the muscle it hangs from
    int bone = -1;    // the bone's index in the rig
};

class ActiveRagdoll final : public Behaviour<ActiveRagdoll> {
public:
    UnitWeight muscleWeight{1};
    UnitWeight pinWeight{1};
    // From this pin weight on the pins alone hold the pose, and the joints rest after a moment.
    static constexpr float kRestingPin = 0.6f;
    // Share of the pose error closed in one step at weight 1, and the speeds the drive may ask for.
    float muscleStrength = 0.6f;
    float pinStrength = 0.5f;
    float maxPinSpeed = 12;     // metres per second
    float maxMuscleSpeed = 30;  // radians per second

    ActiveRagdoll() = default;
    ActiveRagdoll(const ActiveRagdoll& other);

    // Builds the bodies and joints from the rig's ragdoll description, at the rig's current pose, each
    // body on this object's layer; replaces any built before. totalMass is shared by the parts' shares.
    void Build(HumanoidRig& rig, float totalMass = 10);
    // The muscles; where the rig is posed on demand, their target bones are brought up to date first.
    const std::vector<Muscle>& muscles() const;
    Ref<HumanoidRig> target() const { return rig_; }
    // The root muscle's body (the pelvis): where the ragdoll is.
    Ref<Rigidbody> rootBody() const {
        return muscles_.empty() ? Ref<Rigidbody>() : muscles_.front().rigidbody;
    }

    // Steps of the animation system (see AnimationSystem).
    void RestoreBones();
    void CaptureTargets();
    void ShowOnBones();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    friend class AnimationSystem;
    friend class HumanoidRig;
    // Where the bodies were at the render phase, as the show works from them: per muscle the body's
    // local rotation under this object or its world rotation (or no body), and the root bone's local
    // position that puts it on the root body.
    enum class BodyTurn : uint8_t { None, Local, World };
    struct Show {
        Quat base, own;  // the model's and this object's world rotations
        std::vector<BodyTurn> turns;
        std::vector<Quat> rotations;
        Vec3 rootPosition;
    };
    void TakeShow(const HumanoidRig& rig, const Rigidbody& rootBody);
    // The targets from the rig's animated pose, and those left due by the last animation phase.
    void ComposeTargets(const HumanoidRig& rig);
    void CaptureDueTargets();
    // Puts the show taken on the bones (their animated pose already there), unless it is no longer due.
    void PutShowOnBones();
    void HoldJoints(bool hold);
    void MapBones(const RigDescription& rig);
    bool AllBonesAlive(const HumanoidRig& rig) const;

    Ref<HumanoidRig> rig_;
    std::vector<Muscle> muscles_;
    // The bones whose pose the ragdoll reads or shows (the muscles' bones and their ancestors, parents
    // first), and per bone of the rig its muscle or -1.
    std::vector<int> posedBones_;
    std::vector<int> muscleOfBone_;
    // The animated pose of each muscle's bone relative to the rig's object, from the last animation phase.
    std::vector<Vec3> targetPositions_;
    std::vector<Quat> targetRotations_;
    bool hasTargets_ = false;
    bool targetsDue_ = false;  // hasTargets_, but the targets are still to be worked out
    // Where each body's centre of mass was asked to be, and how it was to turn, at the previous step (the
    // pin leads by the target's own motion).
    std::vector<Vec3> previousTargets_;
    std::vector<Quat> previousRotations_;
    bool hasPrevious_ = false;
    // Steps in a row at full pin weight, and whether the joints rest.
    int restingPinSteps_ = 0;
    bool jointsResting_ = false;
    // The bones' own local pose, kept while they show the bodies.
    std::vector<Quat> keptRotations_;
    Vec3 keptRootPosition_;
    bool showing_ = false;
    Show show_;
    uint64_t ownAt_ = 0;  // the change clock's tick when show_.own was worked out
    bool ownKnown_ = false;
    bool showPending_ = false;  // show_ is taken but not on the bones yet
    bool showListed_ = false;   // on the rig's list of pending shows
    // Working space of the per-frame steps.
    std::vector<Vec3> scratchPositions_;
    std::vector<Quat> scratchRotations_;
    std::vector<Quat> currentRotations_;
    std::vector<Vec3> spins_;
    AnimationSystem* system_ = nullptr;
};

}  // namespace engine
