#include "game/screens/ScreenLinks.h"

#include "game/shop/ShopManager.h"

namespace game::ScreenLinks {

void OpenShop() {
    if (ShopManager::instance) ShopManager::instance->OnOpenShop();
}

void PlayInterstitial() {}

}  // namespace game::ScreenLinks
