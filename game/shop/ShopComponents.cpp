/*
 * Ties each component class to the string scene files use for it, so changing a string breaks
 * scenes that already name it.
 */
#include "game/shop/ShopComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/shop/ShopItemUI.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopTab.h"

namespace game {

void RegisterShopComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ShopManager>("ShopManager");
    ComponentRegistry::Register<ShopItemUI>("ShopItemUI");
    ComponentRegistry::Register<ShopTab>("ShopTab");
}

}  // namespace game
