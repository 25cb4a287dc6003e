#include "game/infra/InfraComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/infra/SoundManager.h"

namespace game {

void RegisterInfraComponents() { engine::ComponentRegistry::Register<SoundManager>("SoundManager"); }

}  // namespace game
