#include "game/screens/ScreenLinks.h"

namespace game::ScreenLinks {

void OpenShop() {}

void PlayInterstitial() {}

}  // namespace game::ScreenLinks
