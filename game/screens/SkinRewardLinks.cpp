/*
 * Forwards the continue request only when a level-end screen instance exists.
 */
#include "game/screens/SkinRewardLinks.h"

#include "game/screens/LevelEndScene.h"

namespace game::SkinRewardLinks {

void TapContinue() {
    if (LevelEndScene::instance) LevelEndScene::instance->TapContinue();
}

}  // namespace game::SkinRewardLinks
