// The scene's catalogue of skin templates, looked up by name: a skin's name is its template object's
// name ("Skin_Good_0"), the same string the saved record, the shop catalogue and the rewards use.
// Every request makes a fresh copy of the template for the role that will wear it; the caller places it.
#pragma once

#include <string>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "game/characters/Skin.h"
#include "game/flow/CharacterContract.h"

namespace game {

class FactoryHepler : public engine::Behaviour<FactoryHepler>, public SkinFactoryContract {
public:
    static inline engine::Ref<FactoryHepler> instance;

    std::vector<engine::Ref<Skin>> skins;

    void Awake() override;

    // A new copy of the template of that name, at the template's place and without a parent, its role
    // set before it builds its model (so a player's copy never builds the ragdoll it does not carry);
    // nullptr (logged) when no template carries the name.
    engine::GameObject* GetNewSkin(const std::string& objName, RoleType role) override;
    // The template of that name, or nullptr.
    const Skin* FindTemplate(const std::string& objName) const;

    static void Fields(engine::FieldList<FactoryHepler>& f) { f("skins", &FactoryHepler::skins); }
};

}  // namespace game
