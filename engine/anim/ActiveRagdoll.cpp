#include "engine/anim/ActiveRagdoll.h"

#include <cmath>
#include <cstdint>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Steps at a resting pin weight before the joints rest: by then the pins have closed all but a sixth of
// any gap, and they hold every body within millimetres of its target against gravity.
constexpr int kStepsToRest = 5;

// The rotation that turns `current` into `wanted`, as an axis times an angle in radians (the short way).
Vec3 RotationError(Quat wanted, Quat current) {
    Quat d = wanted * current.Conjugate();
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    const Vec3 v{d.x, d.y, d.z};
    const float s = v.Length();
    if (s < 1e-6f) return v * 2.0f;
    return v * (2.0f * std::atan2(s, d.w) / s);
}

Vec3 ClampLength(Vec3 v, float limit) {
    const float l = v.Length();
    return l > limit ? v * (limit / l) : v;
}

void AddCollider(GameObject& go, BoneShape::Kind kind, const BoneShape* shape) {
    const Vec3 size = shape ? shape->size : Vec3{0.1f, 0.1f, 0.1f};
    const Vec3 center = shape ? shape->center : Vec3{};
    switch (kind) {
        case BoneShape::Kind::Box: {
            auto& box = go.AddComponent<BoxCollider>();
            box.SetSize(size);
            box.SetCenter(center);
            break;
        }
        case BoneShape::Kind::Sphere: {
            auto& sphere = go.AddComponent<SphereCollider>();
            sphere.SetRadius(std::max({size.x, size.y, size.z}) * 0.5f);
            sphere.SetCenter(center);
            break;
        }
        case BoneShape::Kind::Capsule: {
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.SetRadius(std::min(size.x, size.z) * 0.5f);
            capsule.SetHeight(size.y);
            capsule.SetCenter(center);
            break;
        }
    }
}

}  // namespace

ActiveRagdoll::ActiveRagdoll(const ActiveRagdoll& other)
    : Behaviour<ActiveRagdoll>(other),
      muscleWeight(other.muscleWeight),
      pinWeight(other.pinWeight),
      muscleStrength(other.muscleStrength),
      pinStrength(other.pinStrength),
      maxPinSpeed(other.maxPinSpeed),
      maxMuscleSpeed(other.maxMuscleSpeed),
      rig_(other.rig_),
      muscles_(other.muscles_),
      posedBones_(other.posedBones_),
      muscleOfBone_(other.muscleOfBone_) {}

void ActiveRagdoll::OnEnable() {
    hasPrevious_ = false;
    system_ = AnimationSystem::Find(world());
    if (system_) system_->Add(*this);
}

void ActiveRagdoll::OnDisable() {
    // Woken before the next animation phase, it follows the targets of the last one.
    if (targetsDue_) CaptureDueTargets();
    // The bones end as putting the show on them and taking it back leaves them.
    if (showPending_ && rig_) rig_->EnsurePosed();
    RestoreBones();
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

const std::vector<Muscle>& ActiveRagdoll::muscles() const {
    if (const HumanoidRig* rig = rig_.Get()) rig->EnsurePosed();
    return muscles_;
}

void ActiveRagdoll::Build(HumanoidRig& rig, float totalMass) {
    if (rig_) rig_->EnsurePosed();  // a pending show of the old bodies goes on the bones first
    for (const Muscle& m : muscles_)
        if (m.rigidbody && m.rigidbody->transform().parent() == &transform())
            world().DestroyImmediate(m.rigidbody->gameObject());
    muscles_.clear();
    posedBones_.clear();
    muscleOfBone_.clear();
    hasTargets_ = false;
    targetsDue_ = false;
    rig_ = Ref<HumanoidRig>(rig);
    rig.EnsurePosed();  // the bodies start where the bones are
    const std::shared_ptr<const RigDescription>& description = rig.description();
    if (!description) {
        Log::Warning("ActiveRagdoll on '" + gameObject().name() +
                     "': the rig is not built, so there is nothing to follow");
        return;
    }
    muscles_.reserve(description->ragdoll.size());
    for (const RagdollPartDef& part : description->ragdoll) {
        const BoneDef& def = description->bones[static_cast<size_t>(part.bone)];
        Transform* bone = rig.bone(part.bone);
        if (!bone) continue;
        GameObject& go = world().CreateObject(def.name + " Body", &transform());
        go.SetLayer(gameObject().layer());
        go.transform().SetPositionAndRotation(bone->position(), bone->rotation());
        auto& body = go.AddComponent<Rigidbody>();
        body.SetMass(totalMass * part.massFraction);
        body.SetDrag(0.05f);
        body.SetAngularDrag(2.0f);
        // A limp ragdoll creeps a little on its round limbs; let it rest once it barely moves.
        body.SetSleepThresholds(0.25f, 0.6f);
        AddCollider(go, part.collider, bone->gameObject().GetComponent<BoneShape>().Get());
        Muscle muscle;
        muscle.name = def.name;
        muscle.rigidbody = Ref<Rigidbody>(body);
        muscle.target = Ref<Transform>(*bone);
        muscle.parent = part.parent;
        muscle.bone = part.bone;
        if (part.parent >= 0) {
            auto& joint = go.AddComponent<Joint>();
            joint.SetType(part.joint.hinge ? Joint::Type::Hinge : Joint::Type::ConeTwist);
            joint.SetAxis(part.joint.axis);
            joint.SetSecondaryAxis(part.joint.secondaryAxis);
            if (part.joint.hinge)
                joint.SetHingeLimits(part.joint.low, part.joint.high);
            else
                joint.SetConeLimits(part.joint.swing1, part.joint.swing2, part.joint.twist);
            joint.SetConnectedBody(muscles_[static_cast<size_t>(part.parent)].rigidbody);
            muscle.joint = Ref<Joint>(joint);
        }
        muscles_.push_back(std::move(muscle));
    }
    MapBones(*description);
}

void ActiveRagdoll::MapBones(const RigDescription& rig) {
    const size_t n = rig.bones.size();
    muscleOfBone_.assign(n, -1);
    std::vector<uint8_t> posed(n, 0);
    for (size_t i = 0; i < muscles_.size(); ++i) {
        muscleOfBone_[static_cast<size_t>(muscles_[i].bone)] = static_cast<int>(i);
        for (int b = muscles_[i].bone; b >= 0 && !posed[static_cast<size_t>(b)];
             b = rig.bones[static_cast<size_t>(b)].parent)
            posed[static_cast<size_t>(b)] = 1;
    }
    posedBones_.clear();
    for (size_t b = 0; b < n; ++b)
        if (posed[b]) posedBones_.push_back(static_cast<int>(b));
}

bool ActiveRagdoll::AllBonesAlive(const HumanoidRig& rig) const {
    for (int b = 0; b < rig.boneCount(); ++b)
        if (!rig.bone(b)) return false;
    return static_cast<size_t>(rig.boneCount()) == muscleOfBone_.size();
}

void ActiveRagdoll::CaptureTargets() {
    hasTargets_ = false;
    targetsDue_ = false;
    if (!rig_ || muscles_.empty() || !rig_->description()) return;
    const HumanoidRig& rig = *rig_;
    if (!AllBonesAlive(rig)) return;
    hasTargets_ = true;
    // Nothing pulls a limp ragdoll toward its targets: where rigs are posed on demand, they are worked
    // out only if the weights come back before the next animation phase.
    if (muscleWeight <= 0 && pinWeight <= 0 && system_ && !system_->settings().poseEveryFrame) {
        targetsDue_ = true;
        return;
    }
    rig.EnsurePosed();
    ComposeTargets(rig);
}

void ActiveRagdoll::CaptureDueTargets() {
    targetsDue_ = false;
    const HumanoidRig* rig = rig_.Get();
    if (!rig || !rig->description() || !AllBonesAlive(*rig)) {
        hasTargets_ = false;
        return;
    }
    rig->EnsurePosed();
    ComposeTargets(*rig);
}

void ActiveRagdoll::ComposeTargets(const HumanoidRig& rig) {
    const RigDescription& d = *rig.description();
    // The animated pose: where the bones show the bodies, what they were given by the animation is kept.
    const int rootBone = muscles_.front().bone;
    const auto localRotation = [&](int bone, const Transform& t) {
        return showing_ && muscleOfBone_[static_cast<size_t>(bone)] >= 0
                   ? keptRotations_[static_cast<size_t>(bone)]
                   : t.localRotation();
    };
    const auto localPosition = [&](int bone, const Transform& t) {
        return showing_ && bone == rootBone ? keptRootPosition_ : t.localPosition();
    };
    // Poses relative to the rig's object, composed down the hierarchy (bones carry no scale).
    std::vector<Vec3>& position = scratchPositions_;
    std::vector<Quat>& rotation = scratchRotations_;
    position.resize(d.bones.size());
    rotation.resize(d.bones.size());
    for (const int bone : posedBones_) {
        const auto b = static_cast<size_t>(bone);
        const Transform& t = *rig.bone(bone);
        const int parent = d.bones[b].parent;
        if (parent < 0) {
            position[b] = localPosition(bone, t);
            rotation[b] = localRotation(bone, t);
        } else {
            const auto p = static_cast<size_t>(parent);
            position[b] = position[p] + rotation[p] * localPosition(bone, t);
            rotation[b] = (rotation[p] * localRotation(bone, t)).Normalized();
        }
    }
    targetPositions_.resize(muscles_.size());
    targetRotations_.resize(muscles_.size());
    for (size_t i = 0; i < muscles_.size(); ++i) {
        targetPositions_[i] = position[static_cast<size_t>(muscles_[i].bone)];
        targetRotations_[i] = rotation[static_cast<size_t>(muscles_[i].bone)];
    }
}

void ActiveRagdoll::HoldJoints(bool hold) {
    for (const Muscle& m : muscles_)
        if (Joint* j = m.joint.Get(); j && j->suspended() == hold) j->SetSuspended(!hold);
}

void ActiveRagdoll::FixedUpdate() {
    const float muscle = muscleWeight, pin = pinWeight;
    if (targetsDue_ && (muscle > 0 || pin > 0)) CaptureDueTargets();
    // Joints rest once the pins have held every body on its target for a moment (the pose then keeps the
    // parts together, even where a clip bends past a joint's limits); any lower pin brings them back.
    restingPinSteps_ = hasTargets_ && pin >= kRestingPin ? restingPinSteps_ + 1 : 0;
    const bool resting = restingPinSteps_ > kStepsToRest;
    if (resting != jointsResting_) HoldJoints(!resting);
    jointsResting_ = resting;
    if (!hasTargets_ || !rig_) return;
    if (muscle <= 0 && pin <= 0) {
        hasPrevious_ = false;
        return;
    }
    const float dt = Time::fixedDeltaTime();
    const PhysicsWorld* physics = PhysicsWorld::Find(world());
    const Vec3 gravity = physics ? physics->gravity() : Vec3{0, -9.81f, 0};
    const Transform& root = rig_->transform();
    const Vec3 rootPosition = root.position();
    const Quat rootRotation = root.rotation();
    const size_t n = muscles_.size();
    previousTargets_.resize(n);
    previousRotations_.resize(n);
    currentRotations_.resize(n);
    spins_.resize(n);

    // Parents come before their children, so a child reads its parent's pose and new spin from here.
    for (size_t i = 0; i < n; ++i) {
        Rigidbody* body = muscles_[i].rigidbody.Get();
        if (!body || !body->simulated()) {
            currentRotations_[i] = rootRotation * targetRotations_[i];
            spins_[i] = {};
            continue;
        }
        body->WakeUp();
        const Quat target = rootRotation * targetRotations_[i];
        const Quat current = body->rotation();
        currentRotations_[i] = current;
        Vec3 spin = body->angularVelocity();
        const int parent = muscles_[i].parent;
        // At full pin weight the pin decides the spin alone, so the muscle would be worked out for nothing.
        if (muscle > 0 && pin < 1 && parent >= 0) {
            // The joint toward the animated angle between this bone and its parent, carried along with the
            // parent.
            const auto p = static_cast<size_t>(parent);
            const Quat relative = (rootRotation * targetRotations_[p]).Conjugate() * target;
            const Vec3 wanted =
                spins_[p] +
                ClampLength(RotationError(currentRotations_[p] * relative, current) * (muscleStrength / dt),
                            maxMuscleSpeed);
            spin += (wanted - spin) * muscle;
        }
        if (pin > 0) {
            // Toward the target's rotation, leading by the target's own turn since the previous step.
            Vec3 turn = hasPrevious_ ? RotationError(target, previousRotations_[i]) / dt : Vec3{};
            if (turn.Length() > maxMuscleSpeed) turn = {};
            const Vec3 wantedSpin =
                ClampLength(RotationError(target, current) * (pinStrength / dt) + turn, maxMuscleSpeed);
            spin += (wantedSpin - spin) * pin;
            previousRotations_[i] = target;
            // The centre of mass toward where the animated bone carries it, leading by the target's own
            // motion and ahead of the gravity the step will add.
            const Vec3 com = body->worldCenterOfMass();
            const Vec3 targetCom =
                rootPosition + rootRotation * targetPositions_[i] + target * body->centerOfMass();
            Vec3 lead = hasPrevious_ ? (targetCom - previousTargets_[i]) / dt : Vec3{};
            if (lead.Length() > maxPinSpeed) lead = {};  // the target jumped: no lead from a teleport
            const Vec3 wanted = ClampLength((targetCom - com) * (pinStrength / dt), maxPinSpeed) + lead -
                                (body->useGravity() ? gravity * dt : Vec3{});
            const Vec3 velocity = body->velocity();
            body->SetVelocity(velocity + (wanted - velocity) * pin);
            previousTargets_[i] = targetCom;
        }
        body->SetAngularVelocity(spin);
        spins_[i] = spin;
    }
    hasPrevious_ = pin > 0;
}

void ActiveRagdoll::ShowOnBones() {
    if (!rig_ || muscles_.empty() || !rig_->description()) return;
    const Rigidbody* rootBody = muscles_.front().rigidbody.Get();
    if (!rootBody || !rootBody->simulated()) return;
    const HumanoidRig& rig = *rig_;
    if (!AllBonesAlive(rig)) return;
    TakeShow(rig, *rootBody);
    if (system_ && !system_->settings().poseEveryFrame) {
        if (!showListed_) {
            rig.pendingShows_.emplace_back(*this);
            showListed_ = true;
        }
        return;
    }
    rig.EnsurePosed();  // the bones keep the animated pose of the parts no body shows
    PutShowOnBones();
}

void ActiveRagdoll::TakeShow(const HumanoidRig& rig, const Rigidbody& rootBody) {
    show_.base = rig.transform().rotation();
    // This object rarely turns (the bodies move under it): its rotation is worked out again only once it
    // or an ancestor has changed.
    if (!ownKnown_ || transform().ChangedSince(ownAt_)) {
        show_.own = transform().rotation();
        ownAt_ = Transform::ChangeClock();
        ownKnown_ = true;
    }
    const size_t n = muscles_.size();
    show_.turns.resize(n);
    show_.rotations.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Rigidbody* body = muscles_[i].rigidbody.Get();
        if (!body) {
            show_.turns[i] = BodyTurn::None;
        } else if (const Transform& t = body->transform(); t.parent() == &transform()) {
            // The bodies hang under this object, whose rotation is worked out once.
            show_.turns[i] = BodyTurn::Local;
            show_.rotations[i] = t.localRotation();
        } else {
            show_.turns[i] = BodyTurn::World;
            show_.rotations[i] = t.rotation();
        }
    }
    // As Transform::SetPosition works it out, so the root bone lands on the root body exactly.
    const Vec3 root = rootBody.transform().position();
    const Transform* rootParent = rig.bone(muscles_.front().bone)->parent();
    show_.rootPosition = rootParent ? rootParent->InverseTransformPoint(root) : root;
    showPending_ = true;
}

void ActiveRagdoll::PutShowOnBones() {
    if (!showPending_) return;
    showPending_ = false;
    if (!rig_ || show_.turns.size() != muscles_.size() || muscles_.empty()) return;
    const HumanoidRig& rig = *rig_;
    if (!AllBonesAlive(rig)) return;
    const RigDescription& d = *rig.description();
    const size_t n = d.bones.size();
    keptRotations_.resize(n);
    std::vector<Quat>& world = scratchRotations_;
    world.resize(n);
    for (const int bone : posedBones_) {
        const auto b = static_cast<size_t>(bone);
        Transform* t = rig.bone(bone);
        const int parent = d.bones[b].parent;
        const Quat parentRotation = parent < 0 ? show_.base : world[static_cast<size_t>(parent)];
        const int muscle = muscleOfBone_[b];
        const BodyTurn turn = muscle >= 0 ? show_.turns[static_cast<size_t>(muscle)] : BodyTurn::None;
        if (muscle >= 0) keptRotations_[b] = t->localRotation();
        if (turn == BodyTurn::None) {
            world[b] = (parentRotation * t->localRotation()).Normalized();
            continue;
        }
        const Quat r = show_.rotations[static_cast<size_t>(muscle)];
        world[b] = turn == BodyTurn::Local ? (show_.own * r).Normalized() : r;
        t->SetLocalRotation(parentRotation.Conjugate() * world[b]);
    }
    Transform* rootBone = rig.bone(muscles_.front().bone);
    keptRootPosition_ = rootBone->localPosition();
    rootBone->SetLocalPosition(show_.rootPosition);
    showing_ = true;
}

void ActiveRagdoll::RestoreBones() {
    showPending_ = false;  // a show never put on the bones leaves them as they are
    if (!showing_) return;
    showing_ = false;
    if (!rig_) return;
    const HumanoidRig& rig = *rig_;
    for (const Muscle& m : muscles_)
        if (Transform* t = rig.bone(m.bone); t && static_cast<size_t>(m.bone) < keptRotations_.size())
            t->SetLocalRotation(keptRotations_[static_cast<size_t>(m.bone)]);
    if (Transform* rootBone = rig.bone(muscles_.front().bone)) rootBone->SetLocalPosition(keptRootPosition_);
}

}  // namespace engine
