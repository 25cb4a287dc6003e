// The shared data every skin model is built from: the humanoid rig, its clips and its animator
// controller (content/anim), and the looks of the skins (content/skins/looks), each read once and
// checked against the rig. The program loads it before the scene, so a fault ends the start with the
// file and the fault named; a skin built before that loads it on first use from the game's content.
#pragma once

#include <filesystem>
#include <string_view>
#include <memory>
#include <string>

#include "engine/anim/AnimationSet.h"
#include "engine/anim/RigLook.h"
#include "engine/content/ContentError.h"

namespace game {

class CharacterLibrary {
public:
    // Loads the animation set from <root>/content/anim and every look in <root>/content/skins/looks.
    static engine::ContentErrors Load(const std::filesystem::path& root);

    // The animation set, or nullptr when it could not be loaded (logged once).
    static const engine::AnimationSet* Animations();
    // The look of that content file ("content/skins/looks/Skin_Good_0.json"), or nullptr (logged).
    static const engine::RigLook* Look(const std::string& file);
    // Whether that look was loaded; nothing is logged.
    static bool HasLook(std::string_view file);

private:
    static bool EnsureLoaded();
};

}  // namespace game
