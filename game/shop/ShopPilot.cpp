/*
 * Picks the next control to tap for a shop visit, one call at a time, from the state of the shop
 * and the main page. Choice remembers whether the visit was decided, begun and finished; InShop
 * picks the control inside the shop, using PageToBuyOn to find where to spend.
 */
#include "game/shop/ShopPilot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/save/PlayerData.h"
#include "game/screens/MainPage.h"
#include "game/shop/ShopManager.h"

namespace game {

engine::Selectable* ShopPilot::Choice(float visitChance, const std::function<float()>& uniform) {
    ShopManager* shop = ShopManager::instance.Get();
    const MainPage* main = MainPage::instance.Get();
    if (!shop || !main) return nullptr;
    if (shop->isOpen()) {
        // Counted only on the first call of a visit, so that InShop can tell later whether a skin
        // was gained.
        if (!inShop_) ownedOnEntry_ = PlayerData::Get().skinGotList.size();
        inShop_ = true;
        return InShop(*shop);
    }
    if (inShop_) {
        inShop_ = false;
        visited_ = true;
    }
    if (!main->tapToStart->isActiveAndEnabled()) {
        // A level is on: the next showing of the main page decides afresh.
        decided_ = visited_ = false;
        return nullptr;
    }
    if (visited_) return nullptr;
    if (!decided_) {
        decided_ = true;
        visit_ = uniform() < visitChance;
    }
    return visit_ ? main->shopBtn.Get() : nullptr;
}

engine::Selectable* ShopPilot::InShop(ShopManager& shop) {
    // The skin drawn is not worn yet.
    if (shop.unlocksUnderWay() > 0) return nullptr;
    // An unchanged count means nothing has been bought yet. Once it has grown, the close button is
    // chosen, which limits a visit to one purchase.
    if (PlayerData::Get().skinGotList.size() == ownedOnEntry_) {
        if (const std::optional<ItemRarity> page = PageToBuyOn(shop)) {
            if (shop.pageOnDisplay() != *page) return shop.shopTabs.at(static_cast<size_t>(*page))->GetComponent<engine::Toggle>().Get();
            if (shop.unlockWithCoinsBtn->isActiveAndEnabled()) return shop.unlockWithCoinsBtn.Get();
        }
    }
    return shop.closeBtn.Get();
}

std::optional<ItemRarity> ShopPilot::PageToBuyOn(const ShopManager& shop) {
    const PlayerData& record = PlayerData::Get();
    const auto& pages = shop.shopDataConfig->shopItemPages;
    // Walks from the last page down to 0, and the first affordable page with a skin to draw wins.
    // The decrement inside the condition keeps the unsigned index from wrapping: with 5 pages it
    // visits 4 to 0.
    for (size_t i = std::min(pages.size(), shop.shopTabs.size()); i-- > 0;) {
        if (record.Coins < pages[i].costGetSkin) continue;
        for (const ShopItem& item : pages[i].shopItems)
            if (!record.HadSkin(item.GetSkinName()) && record.Level >= item.unlockLevel && item.onlyAdsUnlockTimes < 1)
                return static_cast<ItemRarity>(i);
    }
    return std::nullopt;
}

}  // namespace game
