#include "game/characters/CharacterComponents.h"

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldList.h"
#include "game/characters/AutoPilot.h"
#include "game/characters/Enemy.h"
#include "game/characters/FactoryHepler.h"
#include "game/characters/JoystickController.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerMarker.h"
#include "game/characters/PlayerMove.h"
#include "game/characters/Skin.h"
#include "game/characters/SkinModel.h"
#include "game/characters/TriggerEvent.h"

// The ragdoll's tuning; its weights are set by the game as it pins and releases the puppet.
template <>
struct engine::FieldsOf<engine::ActiveRagdoll> {
    static void Describe(FieldList<ActiveRagdoll>& f) {
        f("muscleStrength", &ActiveRagdoll::muscleStrength);
        f("pinStrength", &ActiveRagdoll::pinStrength);
        f("maxPinSpeed", &ActiveRagdoll::maxPinSpeed);
        f("maxMuscleSpeed", &ActiveRagdoll::maxMuscleSpeed);
    }
};

namespace game {

void RegisterCharacterComponents() {
    using engine::ComponentRegistry;
    // The parts of a skin's model; the rig, its clips and the ragdoll are built from data (SkinModel).
    ComponentRegistry::Register<engine::Animator>("Animator");
    ComponentRegistry::Register<engine::HumanoidRig>("HumanoidRig");
    ComponentRegistry::Register<engine::ActiveRagdoll>("ActiveRagdoll");
    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<PlayerMove>("PlayerMove");
    ComponentRegistry::Register<Enemy>("Enemy");
    ComponentRegistry::Register<Skin>("Skin");
    ComponentRegistry::Register<SkinModel>("SkinModel");
    ComponentRegistry::Register<FactoryHepler>("FactoryHepler");
    ComponentRegistry::Register<TriggerEvent>("TriggerEvent");
    ComponentRegistry::Register<JoystickController>("JoystickController");
    ComponentRegistry::Register<AutoPilot>("AutoPilot");
    ComponentRegistry::Register<PlayerMarker>("PlayerMarker");
}

}  // namespace game
