/*
 * Builds a character's bone hierarchy from a rig description and a look, and answers questions
 * about the result. Build walks the description in order, stretches each bone's offset and shape
 * by the look's proportions, and fills bones_ and restPositions_ in step, so one index serves the
 * description and both lists. Accessories are added afterwards as children of bones and stay out
 * of those lists. Poses and ragdoll shows can wait in the pending lists until EnsurePosed puts
 * them on the bones, which the bounds do before reading any shape.
 */
#include "engine/anim/HumanoidRig.h"

#include <algorithm>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// How the look's proportions stretch one bone: its offset from the parent and its shape.
struct Stretch {
    Vec3 offset = Vec3::One();
    Vec3 shape = Vec3::One();
};

// The offset follows the parent's group and the shape the bone's own, because a longer upper arm
// moves the elbow while a longer forearm changes its own shape. With arms 1.2 and height 1.1, an
// arm bone under another arm bone gets offset y and shape y of 1.2 * 1.1 = 1.32; a hand below it
// gets the same offset y, but only 1.1 on its shape's y.
Stretch StretchOf(const RigDescription& rig, const BoneDef& bone, const RigProportions& p) {
    Stretch s;
    // The root has no parent, so its own group stands in.
    const BoneGroup parentGroup =
        bone.parent >= 0 ? rig.bones[static_cast<size_t>(bone.parent)].group : bone.group;
    switch (bone.group) {
        case BoneGroup::Torso:
            s.shape = {p.width, 1, p.width};
            break;
        case BoneGroup::Head:
            s.shape = {p.head, p.head, p.head};
            break;
        case BoneGroup::Arm:
        case BoneGroup::Hand:
            s.shape = {p.limbs, bone.group == BoneGroup::Arm ? p.arms : 1.0f, p.limbs};
            if (parentGroup == BoneGroup::Arm) s.offset.y = p.arms;
            break;
        case BoneGroup::Leg:
        case BoneGroup::Foot:
            s.shape = {p.limbs, bone.group == BoneGroup::Leg ? p.legs : 1.0f, p.limbs};
            if (parentGroup == BoneGroup::Leg) s.offset.y = p.legs;
            break;
    }
    // Shoulders and hips sit wider or narrower on the torso.
    if (parentGroup == BoneGroup::Torso && bone.group != BoneGroup::Torso && bone.group != BoneGroup::Head)
        s.offset.x = p.width;
    // The root stands on the legs.
    if (bone.parent < 0) s.offset.y = p.legs;
    // Height comes last and multiplies everything, on top of the factors chosen above.
    s.offset = s.offset * p.height;
    s.shape = s.shape * p.height;
    return s;
}

// Size and centre take the same stretch, so an off-centre shape keeps its place relative to its
// own extent.
void AddShape(GameObject& go, const BoneShapeDef& def, Vec3 stretch, Color color) {
    auto& shape = go.AddComponent<BoneShape>();
    shape.shape = def.kind;
    shape.size = Scale(def.size, stretch);
    shape.center = Scale(def.center, stretch);
    shape.rotation = def.rotation;
    shape.color = color;
}

}  // namespace

// The pending lists are left out, so a copy starts with nothing waiting to be put on its bones.
HumanoidRig::HumanoidRig(const HumanoidRig& other)
    : Behaviour<HumanoidRig>(other),
      description_(other.description_),
      bones_(other.bones_),
      restPositions_(other.restPositions_),
      positionScale_(other.positionScale_) {}

// Poses go first because a ragdoll's show lies over the pose. Entries whose component is gone are
// skipped, and each flag is cleared along with its list entry so that the two agree. A second call
// with nothing new listed does nothing.
void HumanoidRig::EnsurePosed() const {
    // Putting a pose or a show on the bones changes no list: both only set bones.
    for (const Ref<Animator>& animator : pendingPoses_)
        if (Animator* a = animator.Get()) {
            a->listed_ = false;
            a->ShowPose();
        }
    pendingPoses_.clear();
    for (const Ref<ActiveRagdoll>& ragdoll : pendingShows_)
        if (ActiveRagdoll* r = ragdoll.Get()) {
            r->showListed_ = false;
            r->PutShowOnBones();
        }
    pendingShows_.clear();
}

void HumanoidRig::Build(std::shared_ptr<const RigDescription> description, const RigLook& look) {
    // Only bones directly under this object are destroyed here; the rest hang below those. A null
    // description therefore leaves the rig cleared and built() false.
    for (const auto& b : bones_)
        if (b && b->parent() == &transform()) world().DestroyImmediate(b->gameObject());
    bones_.clear();
    restPositions_.clear();
    description_ = std::move(description);
    if (!description_) return;
    const RigDescription& rig = *description_;
    const RigProportions& p = look.proportions;
    // The same product StretchOf puts on the root's offset y: height 1.1 and legs 1.2 give 1.32
    // for both.
    positionScale_ = p.height * p.legs;

    std::vector<Vec3> shapeStretch;
    bones_.reserve(rig.bones.size());
    restPositions_.reserve(rig.bones.size());
    shapeStretch.reserve(rig.bones.size());
    for (const BoneDef& def : rig.bones) {
        const Stretch s = StretchOf(rig, def, p);
        // Parents come first in the description, so the parent's entry in bones_ has been made by
        // now.
        Transform* parent = def.parent >= 0 ? bones_[static_cast<size_t>(def.parent)].Get() : &transform();
        GameObject& go = world().CreateObject(def.name, parent);
        go.SetLayer(gameObject().layer());
        const Vec3 rest = Scale(def.offset, s.offset);
        go.transform().SetLocalPosition(rest);
        if (def.shape) AddShape(go, *def.shape, s.shape, look.ColorOf(def.shape->colorSlot, rig));
        bones_.emplace_back(go.transform());
        restPositions_.push_back(rest);
        shapeStretch.push_back(s.shape);
    }
    // An accessory takes the shape stretch of its bone, so a hat grows with the head. Its own
    // colour, if set, wins over its slot.
    for (const RigAccessory& acc : look.accessories) {
        Transform* bone = bones_[static_cast<size_t>(acc.bone)].Get();
        GameObject& go = world().CreateObject(acc.name, bone);
        go.SetLayer(gameObject().layer());
        AddShape(go, acc.shape, shapeStretch[static_cast<size_t>(acc.bone)],
                 acc.color ? *acc.color : look.ColorOf(acc.shape.colorSlot, rig));
    }
}

Transform* HumanoidRig::bone(std::string_view name) const {
    // An unknown name gives -1 from Find, which the index overload turns into nullptr.
    return description_ ? bone(description_->Find(name)) : nullptr;
}

void HumanoidRig::WorldBounds(Vec3& min, Vec3& max) const {
    EnsurePosed();
    // Starts inside out, so the first shape replaces both ends; any tells whether that happened.
    min = {1e30f, 1e30f, 1e30f};
    max = {-1e30f, -1e30f, -1e30f};
    bool any = false;
    for (const auto& shape : gameObject().GetComponentsInChildren<BoneShape>()) {
        Vec3 lo, hi;
        shape->WorldBounds(lo, hi);
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
        any = true;
    }
    if (!any) min = max = transform().position();
}

Vec3 HumanoidRig::WorldBoundsCenter() const {
    Vec3 lo, hi;
    WorldBounds(lo, hi);
    return (lo + hi) * 0.5f;
}

}  // namespace engine
