/*
 * Opens the shop at startup on the page that the target names, and taps a skin's cell if the
 * target is a skin. It goes through the tab's toggle and the cell's button, so the shop's ordinary
 * handlers do the work. ShopManager::instance must be set before Start runs, or only a warning is
 * logged.
 */
#include "game/shop/ShopOpener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"
#include "game/screens/ScreenLinks.h"
#include "game/shop/ShopCatalogue.h"
#include "game/shop/ShopManager.h"

namespace game {
namespace {
constexpr float kTapDelay = 0.2f;
}  // namespace

// Page names are tried before skin names, and None is refused in both cases.
std::optional<ItemRarity> ShopOpener::PageOf(const std::string& target) {
    if (const auto page = engine::EnumFromName<ItemRarity>(target); page && *page != ItemRarity::None) return page;
    if (const ShopDataConfig* config = ShopCatalogue::Find(ShopCatalogue::kFile))
        for (const ShopItem& item : config->shopItemConfig)
            if (item.GetSkinName() == target && item.itemRarity != ItemRarity::None) return item.itemRarity;
    return std::nullopt;
}

void ShopOpener::Start() {
    const std::optional<ItemRarity> page = PageOf(target);
    if (!ShopManager::instance || !page) {
        engine::Log::Warning("ShopOpener: no shop page for \"" + target + "\"");
        return;
    }
    ScreenLinks::OpenShop();
    ShopManager& shop = *ShopManager::instance;
    // The page's enum value doubles as the index of its tab.
    const auto tab = static_cast<size_t>(*page);
    if (tab < shop.shopTabs.size() && shop.shopTabs[tab])
        if (const auto toggle = shop.shopTabs[tab]->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
    // A person taps the skin after the page has settled (its frame check comes 0.05 s after the tab).
    Invoke("TapSkin", kTapDelay, [this] {
        if (!ShopManager::instance) return;
        // A target that is a page name matches no skin here, so nothing is tapped.
        for (const engine::Ref<ShopItemUI>& cell : ShopManager::instance->shopItemsCommon)
            if (cell && cell->getShopItem() && cell->getShopItem()->GetSkinName() == target) cell->selectBtn->Click();
    });
}

}  // namespace game
