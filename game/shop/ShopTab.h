// One rarity tab of the shop, on an object with a toggle: turning it on opens its page on the shop
// screen and shows its label; its child "Notification" is the dot that says the page can be unlocked.
// Keeping one tab on at a time is the toggles' group's job, set in the scene.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/shop/ItemRarity.h"

namespace game {

class ShopTab : public engine::Behaviour<ShopTab> {
public:
    // Shown only while the tab is on.
    engine::Ref<engine::Text> labalInCheckmark;
    ItemRarity itemRarity = ItemRarity::Good;

    // Finds its toggle and its dot and hides the label.
    void Awake() override;

    // Turns the tab on so that it reports as newly on, also when it was on already.
    void SetIsOn();
    void SetNotific(bool state);
    bool notificShown() const;

    static void Fields(engine::FieldList<ShopTab>& f) {
        f("labalInCheckmark", &ShopTab::labalInCheckmark);
        f("itemRarity", &ShopTab::itemRarity);
    }

private:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Transform> notificTf;
};

}  // namespace game
