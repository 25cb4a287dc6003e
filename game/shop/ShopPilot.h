// The built-in player's visits to the shop, for the screens' pilot of --autoplay: on each showing of the
// main page it decides once whether to look into the shop first; in the shop it goes to the dearest page
// whose price it can pay and that has a skin to draw, buys a random unlock there, waits until the new
// skin is worn, and closes the shop, so the level starts in the new skin. Without the coins it closes.
// It only says what to tap; the pilot taps it as a person would.
#pragma once

#include <functional>
#include <optional>

#include "engine/ui/Selectable.h"
#include "game/shop/ItemRarity.h"

namespace game {

class ShopManager;

class ShopPilot {
public:
    // Asked every frame: the shop button when a visit is due, then in the shop its tabs, the coin unlock
    // and the close button; null to leave the choice to the pilot (no visit, or the shop is busy).
    // A showing of the main page leads to a visit with `visitChance`, drawn once with `uniform` (the
    // pilot's own generator).
    engine::Selectable* Choice(float visitChance, const std::function<float()>& uniform);

private:
    engine::Selectable* InShop(ShopManager& shop);
    // The dearest page the balance pays for that has a skin a random unlock can draw.
    static std::optional<ItemRarity> PageToBuyOn(const ShopManager& shop);

    bool decided_ = false;
    bool visit_ = false;
    bool inShop_ = false;
    bool visited_ = false;
    size_t ownedOnEntry_ = 0;
};

}  // namespace game
