// What the scene loader accepts but the game cannot run with, checked once the game scene is loaded:
// a manager without a player or boards, a theme without pictures to deal, a skin whose look was never
// loaded. Each is a content error naming file, object and field, so the game stops before its first
// frame instead of hanging or failing in the middle of a level.
#pragma once

#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/core/World.h"

namespace game {

engine::ContentErrors CheckGameScene(const engine::World& world, std::string_view sceneFile);

}  // namespace game
