// Builds a skin's model from data when the skin is made from its template: the shared humanoid rig
// dressed in the skin's look (colours, proportions, accessories), the animator's controller and the
// active ragdoll (none for a skin made for the player), then points the skin's references at the parts
// it made. Skins differ by their look alone; a template stays unbuilt (cheap), each copy builds its own
// model once.
#pragma once

#include <string>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"

namespace game {

class Skin;

class SkinModel : public engine::Behaviour<SkinModel> {
public:
    // The look's content file, relative to the folder that holds content/.
    std::string look;
    // The bone whose ragdoll body kicks push.
    std::string kickBone = "Chest";
    // Mass of the whole ragdoll before the game sets each body's own.
    float ragdollMass = 10;

    void Awake() override;
    // Builds the model unless it was built; false (logged) when the data or the skin's parts are missing.
    bool EnsureBuilt();
    bool built() const { return built_; }

    static void Fields(engine::FieldList<SkinModel>& f) {
        f("look", &SkinModel::look);
        f("kickBone", &SkinModel::kickBone);
        f("ragdollMass", &SkinModel::ragdollMass);
    }

private:
    bool built_ = false;
};

}  // namespace game
