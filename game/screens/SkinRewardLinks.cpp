#include "game/screens/SkinRewardLinks.h"

namespace game::SkinRewardLinks {

void TapContinue() {}

}  // namespace game::SkinRewardLinks
