// One cell of the shop grid: shows its item's picture open (owned, or earned by videos with its level
// met) or closed and tinted with the page's colour, a badge for the level the item waits for or for
// the videos watched toward it, and a selection frame. A tap reports the cell to the shop screen, which
// decides everything else. A cell shows whatever item Init last gave it and is redrawn only by Init or
// RefrenUI, so its look can lag behind the saved record until the shop redraws it.
#pragma once

#include <memory>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopItem.h"

namespace game {

class ShopItemUI : public engine::Behaviour<ShopItemUI> {
public:
    // Coloured with the page's faceColor.
    engine::Ref<engine::Image> backgroundImage;
    // The whole cell as a button.
    engine::Ref<engine::Button> selectBtn;
    // The closed picture, tinted with the page's backColor; the open one, untinted.
    engine::Ref<engine::Image> skinClosedImage;
    engine::Ref<engine::Image> skinOpenImage;
    // Coloured with the page's backColor.
    engine::Ref<engine::Image> selectFrameImage;
    // The advertisement badge and its "watched/needed" text.
    engine::Ref<engine::Transform> adstf;
    engine::Ref<engine::Text> adsProgressText;
    // The level badge and its "Lv." text.
    engine::Ref<engine::Transform> requestLevelTf;
    engine::Ref<engine::Text> unlockLevelText;

    // The item shown; none before the first Init. Items live in the catalogue's pages for the run.
    const ShopItem* getShopItem() const { return currentShopItem; }
    // The open picture is on display.
    bool inShowFace() const;
    // The player owns the item.
    bool isUnlock() const;
    // The saved Level meets the item's unlockLevel.
    bool levelUpLocked() const;
    // An item earned by videos whose level is met, owned or not.
    bool isVideoUnlock() const;

    // The closed picture gets a material of its own, so that no cell shares it with another.
    void Awake() override;

    // Binds the cell to an item and its page's colours, with one tap handler, and redraws it.
    void Init(const ShopItem& shopItem, const PageColor& pageColor);
    // Redraws the cell from its item and the saved record.
    void RefrenUI();
    void SetFrameActive(bool status);

    static void Fields(engine::FieldList<ShopItemUI>& f) {
        f("backgroundImage", &ShopItemUI::backgroundImage);
        f("selectBtn", &ShopItemUI::selectBtn);
        f("skinClosedImage", &ShopItemUI::skinClosedImage);
        f("skinOpenImage", &ShopItemUI::skinOpenImage);
        f("selectFrameImage", &ShopItemUI::selectFrameImage);
        f("adstf", &ShopItemUI::adstf);
        f("adsProgressText", &ShopItemUI::adsProgressText);
        f("requestLevelTf", &ShopItemUI::requestLevelTf);
        f("unlockLevelText", &ShopItemUI::unlockLevelText);
    }

private:
    const ShopItem* currentShopItem = nullptr;
    PageColor pageColor;
    std::shared_ptr<engine::UiMaterial> currentMaterial;
    // The tap handler registered on selectBtn, 0 for none.
    int tapListener_ = 0;
};

}  // namespace game
