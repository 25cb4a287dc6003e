// The call the skin reward makes into the level-end screen, in one place; without the screen (a test's
// scene) continuing does nothing.
#pragma once

namespace game::SkinRewardLinks {

// LevelEndScene.instance.TapContinue()
void TapContinue();

}  // namespace game::SkinRewardLinks
