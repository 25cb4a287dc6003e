// The animator of a character model: runs a controller's state machine on the parameters game code sets
// and poses the HumanoidRig on its object (or below it) each frame, in the animation phase (where the
// animation system poses on demand, it chooses the pose each frame and puts it on the bones once they
// are read, see HumanoidRig::EnsurePosed). A trigger stays set until a transition that tests it fires
// or it is reset; Play jumps to a state at once.
// Replay mode (StartPlayback) holds the state machine still and poses the rig at the playback time;
// StopPlayback ends it. Unknown parameter or state names are logged as warnings and change nothing.
// A template copy keeps the controller and speed and starts afresh in the default state.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationSystem;

class Animator final : public Behaviour<Animator> {
public:
    Animator() = default;
    Animator(const Animator& other);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = std::max(speed, 0.0f); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    // Also answers whether a trigger is set.
    bool GetBool(std::string_view name) const;

    // Jumps to the state at once (no blend), at a normalised time (0 = its start).
    void Play(std::string_view stateName, float normalizedTime = 0);
    void StartPlayback();
    void StopPlayback();
    bool isInPlayback() const { return playback_; }
    void SetPlaybackTime(float seconds) { playbackTime_ = std::max(seconds, 0.0f); }

    // The names of the controller's clips, in the order its states first use them.
    std::vector<std::string> ClipNames() const;

    // The state playing (the destination while blending), or "" without a controller.
    std::string currentStateName() const;
    // Time in the current state in lengths of its clip (2.5: half way through the third play).
    float normalizedTime() const;
    bool IsInTransition() const { return blend_.active; }

    // Moves the state machine on by dt seconds and poses the rig (or, posing on demand, chooses the pose
    // the rig is to show); the animation system calls it.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    friend class HumanoidRig;
    // One frame's local pose of every bone: rotation from rest and offset from the rest position.
    struct Pose {
        std::vector<Quat> rotations;
        std::vector<Vec3> offsets;
        std::vector<uint8_t> moved;  // bones away from rest: keyed by the clip, or by either side of a blend
        int clip = -1;               // the clip whose sample alone it holds; -1 once blended or unset
        AnimationClip::Cursor cursor;
    };
    struct Blend {
        bool active = false;
        int source = -1;  // the state blended from; -1: the frozen pose of an interrupted blend
        float sourceTime = 0;
        float elapsed = 0;
        float duration = 0;
    };
    // What the rig is to show: the state, its time and the blend as the last Advance left them.
    struct Choice {
        int state = 0;
        float time = 0;
        Blend blend;
    };

    void Restart();
    int Parameter(std::string_view name, const char* use) const;
    bool Holds(const AnimatorTransition& t) const;
    void Fire(const AnimatorTransition& t);
    void EvaluateTransitions();
    bool Bind();
    void Sample(int state, float time, Pose& out) const;
    // Puts the chosen pose on the bones unless they show it already.
    void ShowPose();
    void PoseRig();

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1;
    std::vector<float> values_;  // parameter values, triggers as 0/1
    // The controller's triggers, and its any-state transitions that wait for none, in order: while no
    // trigger is set, only those can fire.
    std::vector<int> triggers_;
    std::vector<int> untriggeredAnyState_;
    int state_ = 0;
    float time_ = 0;  // seconds into the current state's clip, its speed applied
    Blend blend_;
    bool playback_ = false;
    float playbackTime_ = 0;

    Ref<HumanoidRig> rig_;
    // Which rig bones the controller's clips move, for the rig's description (shared by every animator
    // of the same controller on a rig of the same description).
    struct ClipBinding;
    static std::shared_ptr<const ClipBinding> BindingFor(
        const std::shared_ptr<const AnimatorController>& controller,
        const std::shared_ptr<const RigDescription>& rig);
    std::shared_ptr<const ClipBinding> binding_;
    Pose pose_, sourcePose_, frozen_;
    // Bones the last pose put away from rest: bones no clip moves are written once back at rest, then left.
    std::vector<uint8_t> shown_;
    Choice chosen_;
    bool posePending_ = false;  // the bones do not show chosen_ yet
    bool listed_ = false;       // on the rig's list of pending poses
    AnimationSystem* system_ = nullptr;
};

}  // namespace engine
