/*
 * Runs the built-in player's shop visits as a coroutine that clicks the game's own buttons.
 * HoldsStart asks Consider, which either starts Visit or lets the start go ahead. Two flags link
 * them: visiting_ holds the start while the coroutine runs, and visited_ lets the next ask through
 * once the shop is closed.
 */
#include "game/shop/ShopVisitor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Toggle.h"
#include "game/save/PlayerData.h"
#include "game/screens/MainPage.h"
#include "game/screens/ScreenLinks.h"
#include "game/shop/ShopManager.h"

namespace game {

void ShopVisitor::Awake() { instance = this; }

bool ShopVisitor::HoldsStart() {
    if (ShopManager::instance && ShopManager::instance->isOpen()) return true;
    return instance && instance->Consider();
}

bool ShopVisitor::Consider() {
    if (visiting_) return true;
    if (visited_) {
        visited_ = false;
        return false;
    }
    // With visitChance at 0.3, a draw of 0.25 begins a visit, while 0.3 or more lets the start go
    // ahead.
    if (!ShopManager::instance || engine::Random::Value() >= visitChance) return false;
    visiting_ = true;
    StartCoroutine(Visit());
    return true;
}

engine::Sequence ShopVisitor::Visit() {
    co_await engine::WaitForSeconds(lookSeconds);
    if (MainPage::instance && MainPage::instance->shopBtn->isActiveAndEnabled()) {
        MainPage::instance->shopBtn->Click();
    } else {
        ScreenLinks::OpenShop();
    }
    co_await engine::WaitForSeconds(lookSeconds);
    ShopManager& shop = *ShopManager::instance;
    const PlayerData& record = PlayerData::Get();
    // Tab positions are cast to ItemRarity, so shopTabs must stand in rarity order; counting down
    // tries the highest rarity first.
    for (int page = static_cast<int>(shop.shopTabs.size()) - 1; page >= 0 && shop.isOpen(); --page) {
        if (record.Coins < shop.shopDataConfig->GetShopItemPage(static_cast<ItemRarity>(page)).costGetSkin) continue;
        // Switched on first because the check below looks at the current page.
        shop.shopTabs[static_cast<size_t>(page)]->GetComponent<engine::Toggle>()->SetIsOn(true);
        if (!shop.CurrentPageCanRandomUnLock()) continue;
        co_await engine::WaitForSeconds(lookSeconds);
        shop.unlockWithCoinsBtn->Click();
        while (shop.unlocksUnderWay() > 0) co_await engine::NextFrame{};
        break;
    }
    co_await engine::WaitForSeconds(lookSeconds);
    if (shop.isOpen()) shop.closeBtn->Click();
    visiting_ = false;
    visited_ = true;
}

}  // namespace game
