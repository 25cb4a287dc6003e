// One rarity page of the shop: its items in display order and colours (both filled by the catalogue
// when the shop is made, whatever the file says), its random-unlock price and its video reward.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/FieldList.h"
#include "game/shop/ShopItem.h"

namespace game {

struct ShopItemPage {
    // The page number, equal to its rarity value.
    int32_t id = 0;
    std::vector<ShopItem> shopItems;
    // Coins paid by the page's watch-a-video-for-coins button.
    int32_t adRandomunlockReward = 0;
    // Price in coins of a random unlock on this page.
    int32_t costGetSkin = 0;
    PageColor pageColor;

    static void Fields(engine::FieldList<ShopItemPage>& f) {
        f("id", &ShopItemPage::id);
        f("shopItems", &ShopItemPage::shopItems);
        f("adRandomunlockReward", &ShopItemPage::adRandomunlockReward);
        f("costGetSkin", &ShopItemPage::costGetSkin);
        f("pageColor", &ShopItemPage::pageColor);
    }
};

}  // namespace game
