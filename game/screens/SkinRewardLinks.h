// The call the skin reward makes into the level-end screen, in one place: until that screen exists,
// nothing shows the widget, and continuing does nothing.
#pragma once

namespace game::SkinRewardLinks {

// LevelEndScene.instance.TapContinue()
void TapContinue();

}  // namespace game::SkinRewardLinks
