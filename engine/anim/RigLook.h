// How one skin dresses a humanoid rig: colours for the rig's slots, proportions and accessories. Skins
// differ by these alone; the bones, clips and ragdoll are shared. Proportions scale groups of bones:
// height everything, head the head, width the torso and the spacing of shoulders and hips, limbs the
// thickness of arms and legs, legs and arms their length. An accessory is a shape on a bone.
//   { "palette": { "top": "#e74c3c" }, "proportions": { "head": 1.2 },
//     "accessories": [ { "name": "Cap", "bone": "Head", "shape": "box", "size": [0.3, 0.08, 0.32],
//                        "center": [0, 0.3, 0.02], "rotation": [-8, 0, 0], "color": "hair" } ] }
// A colour is a palette slot of the rig or a literal "#rrggbb".
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/RigDescription.h"

namespace engine {

struct RigProportions {
    float height = 1, head = 1, width = 1, limbs = 1, legs = 1, arms = 1;
};

struct RigAccessory {
    std::string name;
    int bone = -1;
    BoneShapeDef shape;
    std::optional<Color> color;  // a literal colour; otherwise shape.colorSlot names a slot
};

class RigLook {
public:
    std::map<std::string, Color, std::less<>> palette;  // overrides of the rig's slots
    RigProportions proportions;
    std::vector<RigAccessory> accessories;

    // The colour of a slot: this look's, else the rig's default, else white.
    Color ColorOf(std::string_view slot, const RigDescription& rig) const;

    // Checked against the rig it dresses: bone names, colour slots, proportions in [0.5, 2].
    static DataResult<RigLook> Parse(const nlohmann::json& look, const std::string& source,
                                     const RigDescription& rig);
    static DataResult<RigLook> Parse(std::string_view text, const std::string& source,
                                     const RigDescription& rig);
    static DataResult<RigLook> Load(const std::filesystem::path& file, const RigDescription& rig);
};

}  // namespace engine
