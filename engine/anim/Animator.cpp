/*
 * Steps a controller's state machine and turns its current state, with any blend, into bone
 * rotations and positions on a HumanoidRig. Advance binds to the rig, moves the clocks, lets at
 * most one transition fire and snapshots the outcome in chosen_. ShowPose then has PoseRig sample
 * the clips for that snapshot and write the bones, either within the same Advance or later, when
 * the pose is asked for. Code that swaps the controller or needs the pose now on show therefore
 * calls ShowPose first. Parameter values are floats in values_, indexed like the controller's
 * parameters.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Per clip, the rig bone of each rotation and position track (-1 when the rig lacks it), and which bones
// any of its tracks moves. It keeps the controller and the rig description it was made for alive, so
// their addresses name it.
struct Animator::ClipBinding {
    std::shared_ptr<const AnimatorController> controller;
    std::shared_ptr<const RigDescription> rig;
    // Indexed by clip, then by track in the order of the clip's own track lists, because Sample
    // hands them to SampleInto beside those tracks.
    std::vector<std::vector<int>> rotationBones, positionBones;
    std::vector<std::vector<uint8_t>> movedBones;
};

// Controller and rig description are matched by address, not by content, so two equal controllers
// loaded separately get a binding each.
std::shared_ptr<const Animator::ClipBinding> Animator::BindingFor(
    const std::shared_ptr<const AnimatorController>& controller,
    const std::shared_ptr<const RigDescription>& rig) {
    // The bindings some animator still uses; a crowd of bots shares one.
    static std::vector<std::weak_ptr<const ClipBinding>> bindings;
    // The loop below dereferences the result of lock() without a test, so entries whose last
    // animator is gone have to be dropped first.
    std::erase_if(bindings, [](const auto& b) { return b.expired(); });
    for (const auto& weak : bindings)
        if (auto b = weak.lock(); b->controller == controller && b->rig == rig) return b;
    auto binding = std::make_shared<ClipBinding>();
    binding->controller = controller;
    binding->rig = rig;
    const size_t n = rig->bones.size();
    for (const auto& clip : controller->clips) {
        std::vector<int>& rot = binding->rotationBones.emplace_back();
        std::vector<int>& pos = binding->positionBones.emplace_back();
        std::vector<uint8_t>& moved = binding->movedBones.emplace_back(n, 0);
        // A track whose bone the rig lacks still adds its -1, so that entry k stays the bone of
        // track k.
        for (const auto& t : clip->rotations()) rot.push_back(rig->Find(t.bone));
        for (const auto& t : clip->positions()) pos.push_back(rig->Find(t.bone));
        for (const std::vector<int>* bones : {&rot, &pos})
            for (const int b : *bones)
                if (b >= 0) moved[static_cast<size_t>(b)] = 1;
    }
    bindings.push_back(binding);
    return binding;
}

// The rig, the binding and the system are not taken over: the copy finds its own in Bind and
// OnEnable, and so does not pose the original's bones.
Animator::Animator(const Animator& other)
    : Behaviour<Animator>(other), controller_(other.controller_), speed_(other.speed_) {
    Restart();
}

// In a world with no animation system system_ stays null, and an Advance called by other code then
// poses the rig at once.
void Animator::OnEnable() {
    system_ = AnimationSystem::Find(world());
    if (system_) system_->Add(*this);
}

void Animator::OnDisable() {
    ShowPose();  // the bones keep the last pose, as when it was shown at once
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    ShowPose();  // a pending pose names states of the old controller
    controller_ = std::move(controller);
    // Bind compares only the rig of an existing binding. If this one stayed, the new controller's
    // clips would be sampled through the old controller's track tables.
    binding_ = nullptr;
    Restart();
}

// Speed and playback mode survive a restart; parameter values go back to their defaults and a
// running blend is dropped.
void Animator::Restart() {
    values_.clear();
    state_ = 0;
    time_ = 0;
    blend_ = {};
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
    state_ = controller_->defaultState;
    triggers_.clear();
    untriggeredAnyState_.clear();
    const auto isTrigger = [this](int p) {
        return controller_->parameters[static_cast<size_t>(p)].type == ParameterType::Trigger;
    };
    for (size_t p = 0; p < controller_->parameters.size(); ++p)
        if (isTrigger(static_cast<int>(p))) triggers_.push_back(static_cast<int>(p));
    // A transition with an If condition on a trigger cannot hold while all triggers are unset, so
    // it is left out here. One that waits for "IsRun" is skipped, one that waits only for "RunType
    // == 1" is listed. Indices are kept in list order, so the first match wins just as in the full
    // list.
    for (size_t i = 0; i < controller_->anyState.size(); ++i) {
        const auto& conditions = controller_->anyState[i].conditions;
        if (std::none_of(conditions.begin(), conditions.end(), [&](const AnimatorCondition& c) {
                return c.mode == AnimatorCondition::Mode::If && isTrigger(c.parameter);
            }))
            untriggeredAnyState_.push_back(static_cast<int>(i));
    }
}

// A missing controller is treated like an unknown name: the caller gets -1, and then sets nothing
// or answers 0 or false.
int Animator::Parameter(std::string_view name, const char* use) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0)
        Log::Warning("Animator on '" + gameObject().name() + "': " + use + ": no parameter \"" +
                     std::string(name) + "\"");
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, "SetTrigger"); i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, "ResetTrigger"); i >= 0) values_[static_cast<size_t>(i)] = 0;
}

// The value is kept as a float, so whole numbers are exact only up to 16777216; 16777217 would
// read back as 16777216.
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, "SetInteger"); i >= 0)
        values_[static_cast<size_t>(i)] = static_cast<float>(value);
}

// The parameter's type is not checked: a float parameter holding 2.7 answers 2.
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, "GetInteger");
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}

// NaN and infinity are dropped without a warning, and the old value stays.
void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, "SetFloat"); i >= 0 && std::isfinite(value))
        values_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, "SetBool"); i >= 0)
        values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

// Parameters and set triggers are left alone, so a transition may still leave the new state in the
// next Advance, which is also when the new pose is chosen.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator on '" + gameObject().name() + "': Play: no state \"" + std::string(stateName) +
                     "\"");
        return;
    }
    state_ = s;
    const AnimatorState& st = controller_->states[static_cast<size_t>(s)];
    // Converts clip lengths to seconds: 0.5 in a clip of 2 s gives 1 s. Negative times start at 0.
    time_ = std::max(normalizedTime, 0.0f) * controller_->clips[static_cast<size_t>(st.clip)]->length();
    blend_ = {};
}

// Starting from the current time holds the model on its present frame until SetPlaybackTime moves
// it. Advance copies the playback time into time_, so after StopPlayback the state runs on from
// the last replayed time.
void Animator::StartPlayback() {
    playback_ = true;
    playbackTime_ = time_;
}

void Animator::StopPlayback() {
    playback_ = false;
}

std::vector<std::string> Animator::ClipNames() const {
    return controller_ ? controller_->ClipNames() : std::vector<std::string>{};
}

std::string Animator::currentStateName() const {
    return controller_ ? controller_->states[static_cast<size_t>(state_)].name : std::string();
}

float Animator::normalizedTime() const {
    if (!controller_) return 0;
    const AnimatorState& st = controller_->states[static_cast<size_t>(state_)];
    return time_ / controller_->clips[static_cast<size_t>(st.clip)]->length();
}

// The exit time is measured on state_, which during a blend is already the destination. time_ is
// not wrapped, so with an exit time of 1 and a clip of 2 s the test passes from 2 s onward, not
// just at one moment. A transition with no conditions rests on its exit time alone.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v != 0;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = v == 0;
                break;
            // Exact comparison works because ReadCondition allows it only for int parameters with
            // whole thresholds.
            case AnimatorCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = v < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Fire(const AnimatorTransition& t) {
    // Only the triggers this transition tested are consumed; others stay set and can fire a later
    // one. Left set, a tested trigger could fire the same transition again on the next frame.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)] = 0;
    if (t.duration <= 0) {
        blend_ = {};
    } else if (blend_.active) {
        // Interrupted mid-blend: blend on from the pose shown now (put on the bones first if it waits for
        // a reader).
        ShowPose();
        // pose_ is the pose of the last chosen_, a full mix of both sides, so it can stand in as
        // the source. Source -1 tells PoseRig to use this copy, which no longer moves.
        frozen_ = pose_;
        blend_ = {true, -1, 0, 0, t.duration};
    } else {
        // Has to be taken before state_ and time_ are overwritten below. Leaving state 0 at 1.4 s
        // with a 0.3 s blend stores {true, 0, 1.4, 0, 0.3}, and the old clip plays on from 1.4 s
        // while it fades.
        blend_ = {true, state_, time_, 0, t.duration};
    }
    state_ = t.to;
    time_ = 0;
}

void Animator::EvaluateTransitions() {
    const auto fromAnyState = [this](const AnimatorTransition& t) {
        // While blending, state_ is the destination, so a transition that may not go to itself
        // cannot restart a state that is still fading in.
        return (t.canTransitionToSelf || t.to != state_) && Holds(t);
    };
    if (std::any_of(triggers_.begin(), triggers_.end(),
                    [this](int p) { return values_[static_cast<size_t>(p)] != 0; })) {
        for (const AnimatorTransition& t : controller_->anyState)
            if (fromAnyState(t)) return Fire(t);
    } else {
        for (const int i : untriggeredAnyState_)
            if (const AnimatorTransition& t = controller_->anyState[static_cast<size_t>(i)]; fromAnyState(t))
                return Fire(t);
    }
    // Only any-state transitions can interrupt a blend; those from particular states wait until it
    // is over.
    if (blend_.active) return;
    for (const AnimatorTransition& t : controller_->transitions)
        if (t.from == state_ && Holds(t)) return Fire(t);
}

// Without a controller or a described rig nothing moves, not even the state's clock.
void Animator::Advance(float dt) {
    if (!controller_ || !Bind()) return;
    if (playback_) {
        time_ = playbackTime_;
    } else {
        // The animator's speed scales clips and blends alike, a state's speed only its own clip.
        // With dt 0.02, speed 2 and state speed 1.1, time_ grows by 0.044 and the blend by 0.04.
        const float step = dt * speed_;
        time_ += step * controller_->states[static_cast<size_t>(state_)].speed;
        if (blend_.active) {
            if (blend_.source >= 0)
                blend_.sourceTime += step * controller_->states[static_cast<size_t>(blend_.source)].speed;
            blend_.elapsed += step;
            // Ended before the transitions are looked at, so one from the new state can fire in
            // this same frame.
            if (blend_.elapsed >= blend_.duration) blend_.active = false;
        }
        EvaluateTransitions();
    }
    // A snapshot, so a Play made before the bones are read does not change the pose this frame
    // chose.
    chosen_ = {state_, time_, blend_};
    posePending_ = true;
    if (system_ && !system_->settings().poseEveryFrame) {
        // One entry is enough however many frames pass unread: each Advance overwrites chosen_,
        // and only the latest choice gets posed.
        if (!listed_) {
            rig_->pendingPoses_.emplace_back(*this);
            listed_ = true;
        }
        return;
    }
    ShowPose();
}

bool Animator::Bind() {
    if (!rig_) {
        rig_ = GetComponent<HumanoidRig>();
        if (!rig_) rig_ = GetComponentInChildren<HumanoidRig>(true);
        if (!rig_) return false;
        // The flag spoke of the previous rig's list; the new rig does not have this animator on
        // its own list yet.
        listed_ = false;
    }
    const std::shared_ptr<const RigDescription>& rig = rig_->description();
    if (!rig) return false;
    if (binding_ && binding_->rig == rig) return true;
    binding_ = BindingFor(controller_, rig);
    const size_t n = rig->bones.size();
    for (Pose* p : {&pose_, &sourcePose_, &frozen_}) {
        p->rotations.assign(n, Quat::Identity());
        p->offsets.assign(n, Vec3{});
        p->moved.assign(n, 0);
        p->clip = -1;
    }
    shown_.assign(n, 1);   // whatever the bones show now, the first pose puts them right
    posePending_ = false;  // a pose chosen for the bones of the rig's last build
    return true;
}

// If out already holds this same clip, its unkeyed bones are at rest and only the keyed ones need
// sampling again.
void Animator::Sample(int state, float time, Pose& out) const {
    const int clipIndex = controller_->states[static_cast<size_t>(state)].clip;
    const auto c = static_cast<size_t>(clipIndex);
    if (out.clip != clipIndex) {
        // Another clip or a blend was there: every bone back at rest, then only this clip's bones move.
        std::fill(out.rotations.begin(), out.rotations.end(), Quat::Identity());
        std::fill(out.offsets.begin(), out.offsets.end(), Vec3{});
        out.moved = binding_->movedBones[c];
        out.clip = clipIndex;
    }
    controller_->clips[c]->SampleInto(time, out.cursor, binding_->rotationBones[c], out.rotations,
                                      binding_->positionBones[c], out.offsets);
}

void Animator::ShowPose() {
    if (!posePending_) return;
    // Cleared before PoseRig runs, so a ShowPose reached from within it returns at once instead of
    // recursing.
    posePending_ = false;
    // A rig rebuilt since has other bones; its next pose comes with the next frame.
    if (rig_ && binding_ && rig_->description() == binding_->rig) PoseRig();
}

void Animator::PoseRig() {
    const Blend& blend = chosen_.blend;
    Sample(chosen_.state, chosen_.time, pose_);
    if (blend.active) {
        const Pose* from = &frozen_;
        if (blend.source >= 0) {
            Sample(blend.source, blend.sourceTime, sourcePose_);
            from = &sourcePose_;
        }
        // Weight of the destination: 0.075 s into a 0.3 s blend gives 0.25, a quarter of the way
        // from the old pose.
        const float w = blend.duration > 0 ? std::clamp(blend.elapsed / blend.duration, 0.0f, 1.0f) : 1.0f;
        // Bones at rest on both sides stay at rest.
        for (size_t i = 0; i < pose_.rotations.size(); ++i) {
            if (!from->moved[i] && !pose_.moved[i]) continue;
            pose_.rotations[i] = Slerp(from->rotations[i], pose_.rotations[i], w);
            pose_.offsets[i] = Lerp(from->offsets[i], pose_.offsets[i], w);
            pose_.moved[i] = 1;
        }
        // Bones that only the source moved are now off rest in pose_. Marking it as no clip's pose
        // makes the next Sample reset them; otherwise they would keep their last blended value.
        pose_.clip = -1;
    }
    const HumanoidRig& rig = *rig_;
    const float scale = rig.positionScale();
    for (int i = 0; i < rig.boneCount(); ++i) {
        const auto b = static_cast<size_t>(i);
        // A bone that just came to rest is written one more time, with identity and its rest
        // position, which clears its shown_ flag.
        if (!pose_.moved[b] && !shown_[b]) continue;
        Transform* bone = rig.bone(i);
        if (!bone) continue;
        bone->SetLocalRotation(pose_.rotations[b]);
        // Clip offsets are scaled to the rig: with a scale of 1.2, an offset of 0.1 moves the bone
        // 0.12 from rest.
        bone->SetLocalPosition(rig.restPosition(i) + pose_.offsets[b] * scale);
        shown_[b] = pose_.moved[b];
    }
}

}  // namespace engine
