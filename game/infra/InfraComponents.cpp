/*
 * Ties each component type to the name the content registry knows it by. A new scene component
 * needs its include and its own line here.
 */
#include "game/infra/InfraComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/infra/CameraManager.h"
#include "game/infra/CameraSwitcher.h"
#include "game/infra/FPSCounterVisualizer.h"
#include "game/infra/FPSManager.h"
#include "game/infra/OutLog.h"
#include "game/infra/RoundFraming.h"
#include "game/infra/SoundManager.h"

namespace game {

void RegisterInfraComponents() {
    // The string is what scene files name, so renaming one leaves scenes that use the old name
    // without their component.
    engine::ComponentRegistry::Register<SoundManager>("SoundManager");
    engine::ComponentRegistry::Register<CameraSwitcher>("CameraSwitcher");
    engine::ComponentRegistry::Register<CameraManager>("CameraManager");
    engine::ComponentRegistry::Register<OutLog>("OutLog");
    engine::ComponentRegistry::Register<FPSManager>("FPSManager");
    engine::ComponentRegistry::Register<FPSCounterVisualizer>("FPSCounterVisualizer");
    engine::ComponentRegistry::Register<RoundFraming>("RoundFraming");
}

}  // namespace game
