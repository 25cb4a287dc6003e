/*
 * Ties each component class to the name that content uses for it; changing one of these strings
 * breaks the content that refers to it.
 */
#include "game/flow/FlowComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/flow/GameManager.h"
#include "game/screens/GuideManagerPanle.h"
#include "game/screens/RoundProgessBar.h"

namespace game {

void RegisterFlowComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GameManager>("GameManager");
    ComponentRegistry::Register<RoundProgessBar>("RoundProgessBar");
    ComponentRegistry::Register<GuideManagerPanle>("GuideManagerPanle");
}

}  // namespace game
