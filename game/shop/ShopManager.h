// The shop screen: skins page by page (one page per rarity), the selected one dancing in the preview,
// wearing an owned skin, and four unlocks (coins, a video, coins for a video, videos toward one skin).
// What it grants is saved at once; a random unlock reserves its skin when paid for, closing completes
// unlocks under way before the player is dressed, and a video counts for the skin it was asked for.
#pragma once

#include <string>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/sched/Sequence.h"
#include "engine/sched/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/characters/Skin.h"
#include "game/flow/GameLayer.h"
#include "game/shop/ItemRarity.h"
#include "game/shop/ShopCatalogue.h"
#include "game/shop/ShopDataConfig.h"
#include "game/shop/ShopItemUI.h"
#include "game/shop/ShopTab.h"

namespace game {

class ShopManager : public engine::Behaviour<ShopManager> {
public:
    static inline engine::Ref<ShopManager> instance;

    // The preview models' layer, which the game's own cameras do not draw.
    static constexpr int kPreviewLayer = kShopPreviewLayer;

    ShopDataConfig* shopDataConfig = nullptr;
    // Tab i stands for page i in the notification dots.
    std::vector<engine::Ref<ShopTab>> shopTabs;
    // Cell i shows item i of the page on display.
    std::vector<engine::Ref<ShopItemUI>> shopItemsCommon;
    // The screen's root: its object shows or hides the whole screen.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Text> coinsText;
    // A rewarded video for the page's coin reward (pages 1 to 4).
    engine::Ref<engine::Button> videoGetRewardBtn;
    // A rewarded video for a random unlock (page 0).
    engine::Ref<engine::Button> videoToRandomUnlockBtn;
    // A random unlock for the page's price.
    engine::Ref<engine::Button> unlockWithCoinsBtn;
    // A rewarded video toward the selected video-earned skin.
    engine::Ref<engine::Button> onlyUnlockWithAdsBtn;
    engine::Ref<engine::Text> coinCostText;
    engine::Ref<engine::Text> adRewardText;
    // Parent of the preview models.
    engine::Ref<engine::Transform> skinPreView;
    // The hint shown when the coins are short.
    engine::Ref<engine::GameObject> tips;

    void Awake() override;
    void OnDisable() override;

    void OnOpenShop();
    // Shows a page; called by a tab that is turned on.
    void OnSelectShopTap(ItemRarity rarity);
    // Selects a cell; called by a tapped cell.
    void OnSelectSkinItemEvent(ShopItemUI* shopItemUI);
    void CloseShop();

    // Button handlers.
    void OnClickEarn();
    void TryRandomUnlockSkinWithAd();
    void TryCoinsUnlockSkin();
    void OnClickUnlockOnlyAdsBtn();

    // Not owned, level met, not earned by videos, and not already being unlocked.
    bool SkinCanToUnLock(const ShopItemUI* shopItemUI) const;
    // At least one cell on display is a candidate.
    bool CurrentPageCanRandomUnLock() const;
    // Every item of the page is owned (a page without items counts as all owned).
    bool CheckPageAllGot(int pageId) const;
    // Not all owned, the balance covers the page's price, and the page on display has a candidate.
    bool PageHadUnlockItem(int pageId) const;
    // The page of a skin name (see RarityOfSkinName).
    static ItemRarity GetItemRarity(const std::string& skinType) { return RarityOfSkinName(skinType); }

    void UpdateCoinsText();
    void UpdateCoinsTextWithFly(int reward);
    // Counts the shop's counter from startNum up to the balance (read now) over `time` seconds.
    void UpdateCoinsAnim(float startNum, float time);
    // The hint: shown for 2 s.
    engine::Sequence showTips();

    // What the screen shows, for the autoplay and for tests.
    bool isOpen() const { return canvasGroup && canvasGroup->gameObject().activeSelf(); }
    ItemRarity pageOnDisplay() const { return itemRarity; }
    ShopItemUI* selectedCell() const { return currentSelectShopItem.Get(); }
    Skin* previewSkin() const { return currentSkin.Get(); }
    // Random unlocks paid for or won whose skin is not worn yet.
    size_t unlocksUnderWay() const { return pending_.size(); }

    static void Fields(engine::FieldList<ShopManager>& f) {
        f("shopDataConfig", &ShopManager::shopDataConfig);
        f("shopTabs", &ShopManager::shopTabs);
        f("shopItemsCommon", &ShopManager::shopItemsCommon);
        f("canvasGroup", &ShopManager::canvasGroup);
        f("closeBtn", &ShopManager::closeBtn);
        f("coinsText", &ShopManager::coinsText);
        f("videoGetRewardBtn", &ShopManager::videoGetRewardBtn);
        f("videoToRandomUnlockBtn", &ShopManager::videoToRandomUnlockBtn);
        f("unlockWithCoinsBtn", &ShopManager::unlockWithCoinsBtn);
        f("onlyUnlockWithAdsBtn", &ShopManager::onlyUnlockWithAdsBtn);
        f("coinCostText", &ShopManager::coinCostText);
        f("adRewardText", &ShopManager::adRewardText);
        f("skinPreView", &ShopManager::skinPreView);
        f("tips", &ShopManager::tips);
    }

    // What the scene's shop needs of its catalogue (see ShopCatalogue::CheckAgainstShop), with the
    // scene's skin factory; nothing when the scene has no shop.
    static engine::ContentErrors CheckContent(const engine::World& world);

private:
    // A random unlock between its payment (or its video) and the moment its skin is worn.
    struct PendingUnlock {
        std::string skin;
        engine::Ref<ShopItemUI> cell;
        const char* how;  // "coins" or "video"
        int price = 0;    // coins paid, stored with the skin
        bool granted = false;
    };

    void ReadyPage();
    void ReCkeckFream();
    void LoadSkinPreview(const std::string& skinName);
    void SwitchBtnInfo();
    void CheckBtnStates();
    void UpdateShopTapNotific();
    void HideAllFrames();
    // The first cell showing that skin, or null.
    ShopItemUI* CellOf(const std::string& skinName) const;
    // A random candidate cell, reserved for an unlock paid as `how`; null when there is none.
    ShopItemUI* ReserveCandidate(const char* how);
    void StartRandomUnlock();
    engine::Sequence RandomUnlockSkin(std::string skin);
    PendingUnlock* Pending(const std::string& skin);
    void Grant(PendingUnlock& unlock);
    // Completes every unlock under way at once: owned, saved, the last one worn.
    void FinishUnlocksUnderWay();
    void Wear(const std::string& skinName);

    // Preview models made so far, at most one per skin name, kept for the run.
    std::vector<engine::Ref<Skin>> shopSkinBuffer;
    engine::Ref<Skin> currentSkin;
    ItemRarity itemRarity = ItemRarity::None;
    ShopItemPage* currentShopItemPage = nullptr;
    engine::Ref<ShopItemUI> currentSelectShopItem;
    // The worn skin's frame is still to be placed in this opening.
    bool openOnce = true;
    std::vector<PendingUnlock> pending_;
    engine::Tween coinsCountUp_;
};

}  // namespace game
