/*
 * Reads a character's look from JSON against a given rig, and resolves colours for it. The three
 * entry points pass a way of obtaining the document to FromDocument, which calls Read and turns a
 * DataError into a failed result. Read takes palette overrides, proportions and accessories, all
 * optional, and checks slot and bone names against the rig. Accessories store bone indices, so a
 * look fits the description it was read with.
 */
#include "engine/anim/RigLook.h"

#include <functional>

#include "engine/anim/DataReader.h"

namespace engine {

using namespace animdata;

namespace {

RigLook Read(const json& doc, const RigDescription& rig) {
    AsObject(doc, "look");
    OnlyFields(doc, {"palette", "proportions", "accessories"}, "");
    // Starts from the defaults, so sections left out of the file keep them.
    RigLook look;
    if (doc.contains("palette")) {
        for (const auto& [slot, colour] : AsObject(doc["palette"], "palette").items()) {
            // The look may recolour the rig's slots but not add new ones; without this check a
            // misspelt slot would go unnoticed, as nothing would ask for it.
            if (!rig.palette.contains(slot))
                Fail("palette." + slot, "the rig has no colour slot \"" + slot + "\"");
            look.palette[slot] = ColorValue(colour, "palette." + slot);
        }
    }
    if (doc.contains("proportions")) {
        const json& p = AsObject(doc["proportions"], "proportions");
        OnlyFields(p, {"height", "head", "width", "limbs", "legs", "arms"}, "proportions");
        // Leaves out untouched when the field is missing. The limits are included, so 0.5 and 2
        // pass and 2.1 fails.
        auto factor = [&](const char* name, float& out) {
            if (!p.contains(name)) return;
            out = Number(p[name], At("proportions", name));
            if (out < 0.5f || out > 2.0f) Fail(At("proportions", name), "a proportion lies in [0.5, 2]");
        };
        RigProportions& r = look.proportions;
        factor("height", r.height);
        factor("head", r.head);
        factor("width", r.width);
        factor("limbs", r.limbs);
        factor("legs", r.legs);
        factor("arms", r.arms);
    }
    if (doc.contains("accessories")) {
        const json& list = AsList(doc["accessories"], "accessories");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = Item("accessories", i);
            const json& a = AsObject(list[i], where);
            OnlyFields(a, {"name", "bone", "shape", "size", "center", "rotation", "color"}, where);
            RigAccessory acc;
            // The default name uses the position in the list, counted from 0: the third unnamed
            // entry becomes "Accessory 2" if it stands third.
            acc.name =
                a.contains("name") ? String(a["name"], At(where, "name")) : "Accessory " + std::to_string(i);
            const std::string bone = String(Required(a, "bone", where), At(where, "bone"));
            acc.bone = rig.Find(bone);
            if (acc.bone < 0) Fail(At(where, "bone"), "the rig has no bone \"" + bone + "\"");
            acc.shape.kind = ShapeKind(Required(a, "shape", where), At(where, "shape"));
            acc.shape.size = Vector(Required(a, "size", where), At(where, "size"));
            if (acc.shape.size.x <= 0 || acc.shape.size.y <= 0 || acc.shape.size.z <= 0)
                Fail(At(where, "size"), "sizes must be above zero");
            if (a.contains("center")) acc.shape.center = Vector(a["center"], At(where, "center"));
            if (a.contains("rotation"))
                acc.shape.rotation = Quat::Euler(Vector(a["rotation"], At(where, "rotation")));
            const json& colour = Required(a, "color", where);
            // A text without a leading "#" names a palette slot; anything else must be a colour.
            // "hair" is looked up in the rig's palette, while "#ff0000" and [1, 0, 0] both become
            // a fixed red. Only a fixed colour sets acc.color, which is how HumanoidRig::Build
            // tells the two apart.
            if (colour.is_string() && !colour.get<std::string>().starts_with("#")) {
                acc.shape.colorSlot = colour.get<std::string>();
                if (!rig.palette.contains(acc.shape.colorSlot))
                    Fail(At(where, "color"), "the rig has no colour slot \"" + acc.shape.colorSlot + "\"");
            } else {
                acc.color = ColorValue(colour, At(where, "color"));
            }
            look.accessories.push_back(std::move(acc));
        }
    }
    return look;
}

// The call to read sits inside the try, so a file that cannot be opened or parsed also comes back
// as a failed result.
DataResult<RigLook> FromDocument(const std::function<json()>& read, const std::string& source,
                                 const RigDescription& rig) {
    try {
        return DataResult<RigLook>::Ok(Read(read(), rig));
    } catch (const DataError& e) {
        return DataResult<RigLook>::Fail(WithSource(source, e));
    }
}

}  // namespace

// The look's own palette wins over the rig's default. White is the answer for a slot that neither
// has.
Color RigLook::ColorOf(std::string_view slot, const RigDescription& rig) const {
    if (auto it = palette.find(slot); it != palette.end()) return it->second;
    if (auto it = rig.palette.find(slot); it != rig.palette.end()) return it->second;
    return Color::White();
}

// For a look already parsed, such as one embedded in a larger document; source then serves only to
// start the messages.
DataResult<RigLook> RigLook::Parse(const nlohmann::json& look, const std::string& source,
                                   const RigDescription& rig) {
    return FromDocument([&] { return look; }, source, rig);
}

DataResult<RigLook> RigLook::Parse(std::string_view text, const std::string& source,
                                   const RigDescription& rig) {
    return FromDocument([&] { return ParseText(text, source); }, source, rig);
}

DataResult<RigLook> RigLook::Load(const std::filesystem::path& file, const RigDescription& rig) {
    return FromDocument([&] { return ReadFile(file); }, file.string(), rig);
}

}  // namespace engine
