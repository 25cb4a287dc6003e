#include "engine/anim/ActiveRagdoll.h"

#include <cmath>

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
    : Behaviour<ActiveRagdoll>(other), muscleWeight(other.muscleWeight), pinWeight(other.pinWeight),
      muscleStrength(other.muscleStrength), pinStrength(other.pinStrength), maxPinSpeed(other.maxPinSpeed),
      maxMuscleSpeed(other.maxMuscleSpeed), rig_(other.rig_), muscles_(other.muscles_) {}

void ActiveRagdoll::OnEnable() {
    hasPrevious_ = false;
    system_ = AnimationSystem::Find(world());
    if (system_) system_->Add(*this);
}

void ActiveRagdoll::OnDisable() {
    RestoreBones();
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

void ActiveRagdoll::Build(HumanoidRig& rig, float totalMass) {
    for (const Muscle& m : muscles_)
        if (m.rigidbody && m.rigidbody->transform().parent() == &transform()) world().DestroyImmediate(m.rigidbody->gameObject());
    muscles_.clear();
    hasTargets_ = false;
    rig_ = Ref<HumanoidRig>(rig);
    const std::shared_ptr<const RigDescription>& description = rig.description();
    if (!description) {
        Log::Warning("ActiveRagdoll on '" + gameObject().name() + "': the rig is not built, so there is nothing to follow");
        return;
    }
    for (const RagdollPartSpec& part : description->ragdoll) {
        const BoneSpec& spec = description->bones[static_cast<size_t>(part.bone)];
        Transform* bone = rig.bone(part.bone);
        if (!bone) continue;
        GameObject& go = world().CreateObject(spec.name + " Body", &transform());
        go.SetLayer(gameObject().layer());
        go.transform().SetPositionAndRotation(bone->position(), bone->rotation());
        auto& body = go.AddComponent<Rigidbody>();
        body.SetMass(totalMass * part.massFraction);
        body.SetDrag(0.05f);
        body.SetAngularDrag(0.5f);
        AddCollider(go, part.collider, bone->gameObject().GetComponent<BoneShape>().Get());
        Muscle muscle;
        muscle.name = spec.name;
        muscle.rigidbody = Ref<Rigidbody>(body);
        muscle.target = Ref<Transform>(*bone);
        muscle.parent = part.parent;
        muscle.bone = part.bone;
        if (part.parent >= 0) {
            auto& joint = go.AddComponent<Joint>();
            joint.SetType(part.joint.hinge ? Joint::Type::Hinge : Joint::Type::ConeTwist);
            joint.SetAxis(part.joint.axis);
            joint.SetSecondaryAxis(part.joint.secondaryAxis);
            if (part.joint.hinge) joint.SetHingeLimits(part.joint.low, part.joint.high);
            else joint.SetConeLimits(part.joint.swing1, part.joint.swing2, part.joint.twist);
            joint.SetConnectedBody(muscles_[static_cast<size_t>(part.parent)].rigidbody);
            muscle.joint = Ref<Joint>(joint);
        }
        muscles_.push_back(std::move(muscle));
    }
}

void ActiveRagdoll::CaptureTargets() {
    hasTargets_ = false;
    if (!rig_ || muscles_.empty() || !rig_->description()) return;
    const HumanoidRig& rig = *rig_;
    const RigDescription& d = *rig.description();
    // Poses relative to the rig's object, composed down the hierarchy (bones carry no scale).
    std::vector<Vec3>& position = scratchPositions_;
    std::vector<Quat>& rotation = scratchRotations_;
    position.assign(d.bones.size(), Vec3{});
    rotation.assign(d.bones.size(), Quat{});
    for (size_t b = 0; b < d.bones.size(); ++b) {
        const Transform* t = rig.bone(static_cast<int>(b));
        if (!t) return;
        const int parent = d.bones[b].parent;
        if (parent < 0) {
            position[b] = t->localPosition();
            rotation[b] = t->localRotation();
        } else {
            const auto p = static_cast<size_t>(parent);
            position[b] = position[p] + rotation[p] * t->localPosition();
            rotation[b] = (rotation[p] * t->localRotation()).Normalized();
        }
    }
    targetPositions_.resize(muscles_.size());
    targetRotations_.resize(muscles_.size());
    for (size_t i = 0; i < muscles_.size(); ++i) {
        targetPositions_[i] = position[static_cast<size_t>(muscles_[i].bone)];
        targetRotations_[i] = rotation[static_cast<size_t>(muscles_[i].bone)];
    }
    hasTargets_ = true;
}

void ActiveRagdoll::FixedUpdate() {
    if (!hasTargets_ || !rig_) return;
    const float muscle = muscleWeight, pin = pinWeight;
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

    for (size_t i = 0; i < n; ++i) {
        Rigidbody* body = muscles_[i].rigidbody.Get();
        if (!body || !body->simulated()) continue;
        body->WakeUp();
        const Quat target = rootRotation * targetRotations_[i];
        const Quat current = body->rotation();
        Vec3 spin = body->angularVelocity();
        const int parent = muscles_[i].parent;
        const Rigidbody* parentBody = parent >= 0 ? muscles_[static_cast<size_t>(parent)].rigidbody.Get() : nullptr;
        if (muscle > 0 && parentBody) {
            // The joint toward the animated angle between this bone and its parent, carried along with the parent.
            const Quat relative = (rootRotation * targetRotations_[static_cast<size_t>(parent)]).Conjugate() * target;
            const Vec3 wanted = parentBody->angularVelocity() +
                                ClampLength(RotationError(parentBody->rotation() * relative, current) * (muscleStrength / dt),
                                            maxMuscleSpeed);
            spin += (wanted - spin) * muscle;
        }
        if (pin > 0) {
            const Vec3 wantedSpin = ClampLength(RotationError(target, current) * (pinStrength / dt), maxMuscleSpeed);
            spin += (wantedSpin - spin) * pin;
            // The centre of mass toward where the animated bone carries it, leading by the target's own motion
            // and ahead of the gravity the step will add.
            const Vec3 com = body->worldCenterOfMass();
            const Vec3 comLocal = current.Conjugate() * (com - body->position());
            const Vec3 targetCom = rootPosition + rootRotation * targetPositions_[i] + target * comLocal;
            Vec3 lead = hasPrevious_ ? (targetCom - previousTargets_[i]) / dt : Vec3{};
            if (lead.Length() > maxPinSpeed) lead = {};  // the target jumped: no lead from a teleport
            const Vec3 wanted = ClampLength((targetCom - com) * (pinStrength / dt), maxPinSpeed) + lead -
                                (body->useGravity() ? gravity * dt : Vec3{});
            const Vec3 velocity = body->velocity();
            body->SetVelocity(velocity + (wanted - velocity) * pin);
            previousTargets_[i] = targetCom;
        }
        body->SetAngularVelocity(spin);
    }
    hasPrevious_ = pin > 0;
}

void ActiveRagdoll::ShowOnBones() {
    if (!rig_ || muscles_.empty() || !rig_->description()) return;
    const Rigidbody* rootBody = muscles_.front().rigidbody.Get();
    if (!rootBody || !rootBody->simulated()) return;
    const HumanoidRig& rig = *rig_;
    const RigDescription& d = *rig.description();
    const size_t n = d.bones.size();
    std::vector<int>& muscleOf = scratchMuscleOf_;
    muscleOf.assign(n, -1);
    for (size_t i = 0; i < muscles_.size(); ++i) muscleOf[static_cast<size_t>(muscles_[i].bone)] = static_cast<int>(i);
    keptRotations_.resize(n);
    std::vector<Quat>& world = scratchRotations_;
    world.assign(n, Quat{});
    const Quat base = rig.transform().rotation();
    for (size_t b = 0; b < n; ++b) {
        Transform* t = rig.bone(static_cast<int>(b));
        if (!t) return;
        const int parent = d.bones[b].parent;
        const Quat parentRotation = parent < 0 ? base : world[static_cast<size_t>(parent)];
        keptRotations_[b] = t->localRotation();
        const Rigidbody* body = muscleOf[b] >= 0 ? muscles_[static_cast<size_t>(muscleOf[b])].rigidbody.Get() : nullptr;
        if (body) {
            world[b] = body->transform().rotation();
            t->SetLocalRotation(parentRotation.Conjugate() * world[b]);
        } else {
            world[b] = (parentRotation * t->localRotation()).Normalized();
        }
    }
    Transform* rootBone = rig.bone(muscles_.front().bone);
    keptRootPosition_ = rootBone->localPosition();
    rootBone->SetPosition(rootBody->transform().position());
    showing_ = true;
}

void ActiveRagdoll::RestoreBones() {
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
