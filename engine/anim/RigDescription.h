// A humanoid rig as data (content/anim/humanoid.rig.json): bones in a hierarchy (parents first), each with
// its offset from the parent, its proportion group and the shape it shows with a colour slot; the default
// palette of those slots; and the ragdoll: which bones get a body, how heavy, and the joint each hangs
// from its parent part by. Rest rotations are the identity: clips key rotations from a standing pose
// with the arms down, +z forward. Loading checks every name and number and names the first fault.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BoneShape.h"
#include "engine/core/Math.h"
#include "engine/physics/DataResult.h"

namespace engine {

enum class BoneGroup { Torso, Head, Arm, Hand, Leg, Foot };

struct BoneShapeDef {
    BoneShape::Kind kind = BoneShape::Kind::Box;
    Vec3 size = Vec3::One();
    Vec3 center;
    Quat rotation;
    std::string colorSlot;
};

struct BoneDef {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for the root
    Vec3 offset;      // from the parent's origin
    BoneGroup group = BoneGroup::Torso;
    std::optional<BoneShapeDef> shape;
};

struct RagdollJointDef {
    bool hinge = false;
    Vec3 axis = Vec3::Right();  // twist axis (cone) or hinge axis, in the bone's frame
    Vec3 secondaryAxis = Vec3::Up();
    float swing1 = 30, swing2 = 30, twist = 20;  // cone, degrees
    float low = -90, high = 90;                  // hinge, degrees
};

struct RagdollPartDef {
    int bone = -1;
    int parent = -1;  // index of the part it hangs from (the nearest part among the bone's ancestors)
    BoneShape::Kind collider = BoneShape::Kind::Capsule;
    float massFraction = 0.1f;  // share of the ragdoll's total mass
    RagdollJointDef joint;
};

class RigDescription {
public:
    std::string source;  // the file it came from, for messages
    std::vector<BoneDef> bones;
    std::vector<RagdollPartDef> ragdoll;  // in muscle order, the root part first
    std::map<std::string, Color, std::less<>> palette;

    // Index of a bone, or -1.
    int Find(std::string_view name) const;

    static DataResult<RigDescription> Load(const std::filesystem::path& file);
    static DataResult<RigDescription> Parse(std::string_view text, const std::string& source);
};

}  // namespace engine
