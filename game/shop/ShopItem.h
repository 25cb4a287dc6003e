// One skin on offer in the shop, and the colours of a shop page: plain records filled from the
// catalogue file. A skin's full name, as the saved record and the skin factory know it, is "Skin_"
// followed by the item's name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/content/FieldList.h"
#include "engine/core/Math.h"
#include "engine/platform/Assets.h"
#include "game/shop/ItemRarity.h"

namespace game {

struct ShopItem {
    // The skin's name without its "Skin_" prefix.
    std::string itemName;
    ItemRarity itemRarity = ItemRarity::Good;
    // The item's picture in its shop cell.
    engine::SpriteRef normalSprite = nullptr;
    // Unlockable only once the saved Level is at least this.
    int32_t unlockLevel = 0;
    // 1 or more: unlocked only by watching this many rewarded videos for it (never by a random unlock).
    int32_t onlyAdsUnlockTimes = 0;

    std::string GetSkinName() const { return "Skin_" + itemName; }

    static void Fields(engine::FieldList<ShopItem>& f) {
        f("itemName", &ShopItem::itemName);
        f("itemRarity", &ShopItem::itemRarity);
        f("normalSprite", &ShopItem::normalSprite);
        f("unlockLevel", &ShopItem::unlockLevel);
        f("onlyAdsUnlockTimes", &ShopItem::onlyAdsUnlockTimes);
    }
};

struct PageColor {
    // Background of the page's cells.
    engine::Color faceColor = engine::Color::White();
    // The selection frame, and the tint of a locked item's picture.
    engine::Color backColor = engine::Color::Black();

    static void Fields(engine::FieldList<PageColor>& f) {
        f("faceColor", &PageColor::faceColor);
        f("backColor", &PageColor::backColor);
    }
};

}  // namespace game
