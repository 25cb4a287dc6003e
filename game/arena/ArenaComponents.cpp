/*
 * Gives the content registry the arena's component types under their scene names.
 */
#include "game/arena/ArenaComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/arena/Billboard.h"
#include "game/arena/Board.h"
#include "game/arena/Platform.h"

namespace game {

void RegisterArenaComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Board>("Board");
    // Registered besides Board because it is a component type of its own.
    ComponentRegistry::Register<MeadowBoard>("MeadowBoard");
    ComponentRegistry::Register<Platform>("Platform");
    ComponentRegistry::Register<Billboard>("Billboard");
}

}  // namespace game
