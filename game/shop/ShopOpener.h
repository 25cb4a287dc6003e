// Opens the shop from the main page as the game starts, on a page or on one skin, as taps on the shop
// button, on the page's tab and on the skin's cell would: the --shop flag, to look at a page or a skin
// (and to photograph it).
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/shop/ItemRarity.h"

namespace game {

class ShopOpener : public engine::Behaviour<ShopOpener> {
public:
    // What --shop names: a page (Good, Fine, Rare, Epic, Best) or a skin of the catalogue ("Skin_Epic_6").
    std::string target;

    // The page the target names, or none when it names neither a page nor a skin of the loaded catalogue.
    static std::optional<ItemRarity> PageOf(const std::string& target);

    void Start() override;
};

}  // namespace game
