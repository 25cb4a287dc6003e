#include "game/screens/SkinRewardLinks.h"

namespace game::SkinRewardLinks {

bool CacheVideoAds() { return true; }

void TapContinue() {}

}  // namespace game::SkinRewardLinks
