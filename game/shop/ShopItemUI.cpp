/*
 * Draws one shop cell from its item and the saved record, and passes taps to ShopManager. Init
 * binds the item and colours and then calls RefrenUI, which works out the whole look again on each
 * call. Nothing here changes the record.
 */
#include "game/shop/ShopItemUI.h"

#include "engine/core/GameObject.h"
#include "game/save/PlayerData.h"
#include "game/shop/ShopManager.h"

namespace game {

void ShopItemUI::Awake() {
    if (skinClosedImage) {
        skinClosedImage->MakeMaterialUnique();
        currentMaterial = skinClosedImage->material;
    }
}

// Also false while a parent object is hidden, whatever the cell's own state.
bool ShopItemUI::inShowFace() const { return skinOpenImage && skinOpenImage->gameObject().activeInHierarchy(); }

bool ShopItemUI::isUnlock() const {
    return currentShopItem && PlayerData::Get().HadSkin(currentShopItem->GetSkinName());
}

// True means the level requirement is met, despite the name.
bool ShopItemUI::levelUpLocked() const {
    return currentShopItem && PlayerData::Get().Level >= currentShopItem->unlockLevel;
}

bool ShopItemUI::isVideoUnlock() const {
    return currentShopItem && currentShopItem->onlyAdsUnlockTimes >= 1 && levelUpLocked();
}

// Keeps the item's address but copies the colours, so the item must outlive the cell's use of it.
void ShopItemUI::Init(const ShopItem& shopItem, const PageColor& colors) {
    currentShopItem = &shopItem;
    pageColor = colors;
    if (selectBtn) {
        // Without this, a cell bound again to another item would report each tap twice.
        if (tapListener_) selectBtn->onClick.RemoveListener(tapListener_);
        tapListener_ = selectBtn->onClick.AddListener([this] { ShopManager::instance->OnSelectSkinItemEvent(this); });
    }
    RefrenUI();
}

void ShopItemUI::RefrenUI() {
    if (!currentShopItem) return;
    const ShopItem& item = *currentShopItem;
    const bool owned = isUnlock();
    const bool levelMet = levelUpLocked();
    const bool adItem = item.onlyAdsUnlockTimes >= 1;
    const std::string picture = item.normalSprite ? item.normalSprite->name : std::string();
    // Both pictures are reset first, because the previous item may have left either one hidden or
    // tinted.
    for (engine::Image* image : {skinClosedImage.Get(), skinOpenImage.Get()}) {
        image->sprite = picture;
        image->gameObject().SetActive(true);
        image->color = engine::Color::White();
    }
    backgroundImage->color = pageColor.faceColor;
    selectFrameImage->color = pageColor.backColor;
    adstf->gameObject().SetActive(false);
    requestLevelTf->gameObject().SetActive(false);
    // A video item opens as soon as its level is met, before it is owned. With unlockLevel 10, it
    // is closed with "Lv.10" at level 9 and open with a count such as "1/3" at level 10. An
    // ordinary item whose level is met stays closed without a badge until owned.
    if (owned || (levelMet && adItem)) {
        skinClosedImage->gameObject().SetActive(false);
    } else {
        skinOpenImage->gameObject().SetActive(false);
        skinClosedImage->color = pageColor.backColor;
    }
    if (!owned && !levelMet) {
        requestLevelTf->gameObject().SetActive(true);
        unlockLevelText->text = "Lv." + std::to_string(item.unlockLevel);
    }
    if (!owned && levelMet && adItem) {
        adstf->gameObject().SetActive(true);
        adsProgressText->text = std::to_string(PlayerData::Get().GetSkinAdGetProgress(item.GetSkinName())) + "/" +
                                std::to_string(item.onlyAdsUnlockTimes);
    }
}

void ShopItemUI::SetFrameActive(bool status) { selectFrameImage->gameObject().SetActive(status); }

}  // namespace game
