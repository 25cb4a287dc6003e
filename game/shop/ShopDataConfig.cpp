/*
 * Sorts the flat item list into pages and looks pages up by rarity, using the rarity's number as
 * the page index throughout.
 */
#include "game/shop/ShopDataConfig.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace game {

void ShopDataConfig::InitConfig() {
    // Shop cells keep pointers to the items inside the pages, so a second rebuild would leave them
    // dangling.
    if (init) return;
    init = true;
    for (size_t a = 0; a < shopItemPages.size(); ++a) {
        ShopItemPage& page = shopItemPages[a];
        // Drops items the file itself listed under the page.
        page.shopItems.clear();
        for (const ShopItem& item : shopItemConfig)
            if (static_cast<size_t>(item.itemRarity) == a) page.shopItems.push_back(item);
        // The catalogue's load check guarantees a colour per page; one missing stays the page's own.
        if (a < pageColors.size()) page.pageColor = pageColors[a];
        page.id = static_cast<int32_t>(a);
    }
}

ShopItemPage& ShopDataConfig::GetShopItemPage(ItemRarity itemRarity) {
    // Casting const away is sound because this overload runs on a non-const object.
    return const_cast<ShopItemPage&>(std::as_const(*this).GetShopItemPage(itemRarity));
}

const ShopItemPage& ShopDataConfig::GetShopItemPage(ItemRarity itemRarity) const {
    const auto index = static_cast<size_t>(itemRarity);
    if (index >= shopItemPages.size())
        throw std::out_of_range("the shop catalogue has no page " + std::to_string(index) + " (" +
                                std::string(ItemRarityName(itemRarity)) + ")");
    return shopItemPages[index];
}

}  // namespace game
