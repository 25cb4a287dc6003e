/*
 * Links a toggle to one shop page: turning it on shows its label and has ShopManager display the
 * page, while the shop sets the notification dot.
 */
#include "game/shop/ShopTab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shop/ShopManager.h"

namespace game {

void ShopTab::Awake() {
    if (labalInCheckmark) labalInCheckmark->gameObject().SetActive(false);
    toggle = GetComponent<engine::Toggle>();
    if (toggle) {
        toggle->onValueChanged.AddListener([this](bool on) {
            if (labalInCheckmark) labalInCheckmark->gameObject().SetActive(on);
            if (on) ShopManager::instance->OnSelectShopTap(itemRarity);
        });
    } else {
        engine::Log::Warning("ShopTab '" + gameObject().name() + "' has no Toggle on its object");
    }
    if (engine::Transform* dot = transform().Find("Notification")) notificTf = dot;
}

// Switched off first so that switching on is a change of value even for a tab already on, and the
// listener asks for the page again.
void ShopTab::SetIsOn() {
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
}

void ShopTab::SetNotific(bool state) { notificTf->gameObject().SetActive(state); }

bool ShopTab::notificShown() const { return notificTf && notificTf->gameObject().activeSelf(); }

}  // namespace game
