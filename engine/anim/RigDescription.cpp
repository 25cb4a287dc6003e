/*
 * Reads a rig's JSON into a RigDescription, stopping at the first fault. FromDocument runs the
 * whole load: it obtains the document, reads the palette, then the bones, then the ragdoll, and
 * turns a DataError into a failed result. That order matters, because bone shapes are checked
 * against the palette and ragdoll parts against the finished bones. Names become list indices
 * along the way, so later users can follow parents without searching. Parse and Load differ only
 * in where the JSON comes from.
 */
#include "engine/anim/RigDescription.h"

#include <cmath>
#include <functional>

#include "engine/anim/DataReader.h"

namespace engine {

using namespace animdata;

namespace {

// The match is exact and case-sensitive; a name outside the table fails instead of falling back to
// a default group.
BoneGroup Group(const json& value, const std::string& where) {
    static const std::pair<const char*, BoneGroup> names[] = {
        {"torso", BoneGroup::Torso}, {"head", BoneGroup::Head}, {"arm", BoneGroup::Arm},
        {"hand", BoneGroup::Hand},   {"leg", BoneGroup::Leg},   {"foot", BoneGroup::Foot}};
    const std::string s = String(value, where);
    for (const auto& [name, group] : names)
        if (s == name) return group;
    Fail(where, "unknown group \"" + s + "\" (torso, head, arm, hand, leg or foot)");
}

// Appends bones in file order and looks up parents among those already read. A parent index is
// therefore smaller than the bone's own, which rules out cycles and lets HumanoidRig::Build create
// the bones in one pass.
void ReadBones(const json& list, RigDescription& rig) {
    AsList(list, "bones");
    if (list.empty()) Fail("bones", "a rig needs at least one bone");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = Item("bones", i);
        const json& b = AsObject(list[i], where);
        OnlyFields(b, {"name", "parent", "offset", "group", "shape"}, where);
        BoneDef bone;
        bone.name = String(Required(b, "name", where), At(where, "name"));
        if (bone.name.empty()) Fail(At(where, "name"), "a bone needs a name");
        // Names are the keys for parents, ragdoll parts and accessories, and Find returns the
        // first match, so a second bone of the same name could not be reached.
        if (rig.Find(bone.name) >= 0) Fail(At(where, "name"), "a second bone named \"" + bone.name + "\"");
        // A null parent counts as none. The first bone cannot name a parent, since no earlier bone
        // exists to be found, so index 0 is the one root.
        if (b.contains("parent") && !b["parent"].is_null()) {
            const std::string parent = String(b["parent"], At(where, "parent"));
            bone.parent = rig.Find(parent);
            if (bone.parent < 0)
                Fail(At(where, "parent"), "no earlier bone named \"" + parent + "\" (parents come first)");
        } else if (i != 0) {
            Fail(where, "only the first bone is the root; \"" + bone.name + "\" needs a parent");
        }
        bone.offset = b.contains("offset") ? Vector(b["offset"], At(where, "offset")) : Vec3{};
        bone.group = b.contains("group") ? Group(b["group"], At(where, "group")) : BoneGroup::Torso;
        // Without this field the optional stays empty: the bone then shows nothing and cannot
        // carry a ragdoll body.
        if (b.contains("shape")) {
            const std::string at = At(where, "shape");
            const json& s = AsObject(b["shape"], at);
            OnlyFields(s, {"type", "size", "center", "rotation", "color"}, at);
            BoneShapeDef shape;
            shape.kind = ShapeKind(Required(s, "type", at), At(at, "type"));
            shape.size = Vector(Required(s, "size", at), At(at, "size"));
            if (shape.size.x <= 0 || shape.size.y <= 0 || shape.size.z <= 0)
                Fail(At(at, "size"), "sizes must be above zero");
            if (s.contains("center")) shape.center = Vector(s["center"], At(at, "center"));
            if (s.contains("rotation"))
                shape.rotation = Quat::Euler(Vector(s["rotation"], At(at, "rotation")));
            shape.colorSlot = String(Required(s, "color", at), At(at, "color"));
            // Needs the palette to have been read before the bones.
            if (!rig.palette.contains(shape.colorSlot))
                Fail(At(at, "color"), "no palette slot \"" + shape.colorSlot + "\"");
            bone.shape = shape;
        }
        rig.bones.push_back(std::move(bone));
    }
}

// Reads the limits of the chosen joint type only; those of the other type keep their defaults in
// the struct.
RagdollJointDef ReadJoint(const json& j, const std::string& where) {
    AsObject(j, where);
    OnlyFields(j, {"type", "axis", "secondaryAxis", "swing1", "swing2", "twist", "low", "high"}, where);
    RagdollJointDef def;
    const std::string type = String(Required(j, "type", where), At(where, "type"));
    if (type != "cone" && type != "hinge")
        Fail(At(where, "type"), "unknown joint \"" + type + "\" (cone or hinge)");
    def.hinge = type == "hinge";
    def.axis = Vector(Required(j, "axis", where), At(where, "axis"));
    // The squared length is compared, so 1e-6 means an axis shorter than 0.001. The axis is stored
    // as written, not normalised.
    if (def.axis.SqrLength() < 1e-6f) Fail(At(where, "axis"), "the axis needs a direction");
    if (j.contains("secondaryAxis"))
        def.secondaryAxis = Vector(j["secondaryAxis"], At(where, "secondaryAxis"));
    // A missing field gives the fallback unchecked; a given one must lie in the range, ends
    // included.
    auto angle = [&](const char* name, float fallback, float lo, float hi) {
        if (!j.contains(name)) return fallback;
        const float v = Number(j[name], At(where, name));
        if (v < lo || v > hi)
            Fail(At(where, name), "must lie in [" + std::to_string(static_cast<int>(lo)) + ", " +
                                      std::to_string(static_cast<int>(hi)) + "] degrees");
        return v;
    };
    if (def.hinge) {
        // The two ranges meet at 0, so low is never above high and the angle 0 is always allowed:
        // low -30 and high 120 pass, low 10 fails.
        def.low = angle("low", -90, -180, 0);
        def.high = angle("high", 90, 0, 180);
    } else {
        def.swing1 = angle("swing1", 30, 0, 175);
        def.swing2 = angle("swing2", 30, 0, 175);
        def.twist = angle("twist", 20, 0, 175);
    }
    return def;
}

void ReadRagdoll(const json& list, RigDescription& rig) {
    AsList(list, "ragdoll");
    // Maps a bone index to the index of its part, or -1 while it has no body. It catches
    // duplicates and serves the ancestor search. If the pelvis is part 0, the spine has no body
    // and the chest comes next, the chest's walk passes the spine's -1 and stops at the pelvis
    // with parent 0.
    std::vector<int> partOfBone(rig.bones.size(), -1);
    float total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = Item("ragdoll", i);
        const json& p = AsObject(list[i], where);
        OnlyFields(p, {"bone", "collider", "mass", "joint"}, where);
        RagdollPartDef part;
        const std::string bone = String(Required(p, "bone", where), At(where, "bone"));
        part.bone = rig.Find(bone);
        if (part.bone < 0) Fail(At(where, "bone"), "no bone named \"" + bone + "\"");
        if (partOfBone[static_cast<size_t>(part.bone)] >= 0)
            Fail(At(where, "bone"), "\"" + bone + "\" has a body already");
        // The body's dimensions come from the shape, so a bone without one cannot have a body.
        if (!rig.bones[static_cast<size_t>(part.bone)].shape)
            Fail(At(where, "bone"), "\"" + bone + "\" has no shape to size its body from");
        part.collider = p.contains("collider") ? ShapeKind(p["collider"], At(where, "collider"))
                                               : BoneShape::Kind::Capsule;
        part.massFraction = Number(Required(p, "mass", where), At(where, "mass"));
        if (part.massFraction <= 0) Fail(At(where, "mass"), "a body needs a mass above zero");
        total += part.massFraction;
        // The part it hangs from: the nearest ancestor bone with a body.
        for (int b = rig.bones[static_cast<size_t>(part.bone)].parent; b >= 0 && part.parent < 0;
             b = rig.bones[static_cast<size_t>(b)].parent)
            part.parent = partOfBone[static_cast<size_t>(b)];
        // The first part skips the joint, so its joint keeps the defaults and its parent stays -1.
        // Each later part must have found a parent among the parts before it.
        if (i == 0) {
            if (p.contains("joint"))
                Fail(At(where, "joint"), "the first body is the root and hangs from nothing");
        } else {
            if (part.parent < 0)
                Fail(At(where, "bone"), "\"" + bone + "\" must lie below the bone of an earlier body");
            part.joint = ReadJoint(Required(p, "joint", where), At(where, "joint"));
        }
        // Recorded only now, so the search above sees earlier parts alone.
        partOfBone[static_cast<size_t>(part.bone)] = static_cast<int>(i);
        rig.ragdoll.push_back(part);
    }
    // The masses in the file are relative weights: 3, 1 and 1 become 0.6, 0.2 and 0.2. Each was
    // checked to be above zero, so total is positive whenever there is a part to divide; an empty
    // list skips the loop.
    for (auto& part : rig.ragdoll) part.massFraction /= total;
}

}  // namespace

// A linear search by exact name. ReadBones calls it while the list is still growing, so there it
// sees only the earlier bones.
int RigDescription::Find(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Takes a function instead of a document so that reading and parsing happen inside the try, and
// their faults become a failed result just like those of the fields.
DataResult<RigDescription> FromDocument(const std::function<json()>& read, const std::string& source) {
    try {
        const json doc = read();
        AsObject(doc, source);
        // The empty path marks the top level, so messages name the field alone.
        OnlyFields(doc, {"palette", "bones", "ragdoll"}, "");
        RigDescription rig;
        rig.source = source;
        if (doc.contains("palette")) {
            for (const auto& [slot, colour] : AsObject(doc["palette"], "palette").items())
                rig.palette[slot] = ColorValue(colour, "palette." + slot);
        }
        ReadBones(Required(doc, "bones", ""), rig);
        if (doc.contains("ragdoll")) ReadRagdoll(doc["ragdoll"], rig);
        return DataResult<RigDescription>::Ok(std::move(rig));
    } catch (const DataError& e) {
        // The partly filled rig is dropped with the exception; a caller gets a complete
        // description or a message.
        return DataResult<RigDescription>::Fail(WithSource(source, e));
    }
}

}  // namespace

DataResult<RigDescription> RigDescription::Parse(std::string_view text, const std::string& source) {
    return FromDocument([&] { return ParseText(text, source); }, source);
}

DataResult<RigDescription> RigDescription::Load(const std::filesystem::path& file) {
    return FromDocument([&] { return ReadFile(file); }, file.string());
}

}  // namespace engine
