// The calls the skin reward makes into the level-end screen and the advertisement facade, each in one
// place. Until the level-end screen exists nothing shows the widget, and continuing does nothing; until
// the facade exists a video counts as ready, as the facade's one strategy always answers.
#pragma once

namespace game::SkinRewardLinks {

// AdsController.instance.CacheVideoAds()
bool CacheVideoAds();
// LevelEndScene.instance.TapContinue()
void TapContinue();

}  // namespace game::SkinRewardLinks
