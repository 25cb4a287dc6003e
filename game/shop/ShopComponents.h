// Registers the shop's scene components with the content registry, so scene files can name
// "ShopManager", "ShopItemUI" and "ShopTab". The program calls it once at start; again is harmless.
#pragma once

namespace game {

void RegisterShopComponents();

}  // namespace game
