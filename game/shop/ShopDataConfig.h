// The shop's catalogue: one flat list of every skin on offer, one page record per rarity with its
// prices, and one colour pair per page. InitConfig sorts the flat list into the pages once, when the
// shop is made; from then on the pages are fixed for the run.
#pragma once

#include <vector>

#include "engine/content/FieldList.h"
#include "game/shop/ItemRarity.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopItemPage.h"

namespace game {

class ShopDataConfig {
public:
    // Colours by page index.
    std::vector<PageColor> pageColors;
    // The pages by rarity value: 0 Good, 1 Fine, 2 Rare, 3 Epic, 4 Best.
    std::vector<ShopItemPage> shopItemPages;
    // Every skin on offer; within one rarity, this order is the display order.
    std::vector<ShopItem> shopItemConfig;

    // Gives each page the items of its rarity in catalogue order, its colours and its id; later calls
    // do nothing. An item of a rarity without a page is on no page.
    void InitConfig();
    // The page of that rarity; std::out_of_range for a rarity without a page.
    ShopItemPage& GetShopItemPage(ItemRarity itemRarity);
    const ShopItemPage& GetShopItemPage(ItemRarity itemRarity) const;

    static void Fields(engine::FieldList<ShopDataConfig>& f) {
        f("pageColors", &ShopDataConfig::pageColors);
        f("shopItemPages", &ShopDataConfig::shopItemPages);
        f("shopItemConfig", &ShopDataConfig::shopItemConfig);
    }

private:
    bool init = false;
};

}  // namespace game
