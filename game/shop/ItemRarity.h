// The rarity of a shop skin, which is also the index of its shop page: Good 0 to Best 4. `None` puts an
// item on no page.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/content/EnumNames.h"

namespace game {

enum class ItemRarity { Good = 0, Fine = 1, Rare = 2, Epic = 3, Best = 4, None = 5 };

}  // namespace game

template <>
struct engine::EnumNames<game::ItemRarity> {
    using T = game::ItemRarity;
    static constexpr std::pair<T, std::string_view> values[] = {{T::Good, "Good"}, {T::Fine, "Fine"},
                                                                {T::Rare, "Rare"}, {T::Epic, "Epic"},
                                                                {T::Best, "Best"}, {T::None, "None"}};
};

namespace game {

// "Good", "Fine", ...: the name skin names contain and the log writes.
constexpr std::string_view ItemRarityName(ItemRarity rarity) { return engine::EnumName(rarity); }

// The page of a skin by its name: the first of Good, Fine, Rare, Epic, Best whose name occurs in it
// (case-sensitive), Good when none does; never None.
constexpr ItemRarity RarityOfSkinName(std::string_view skinName) {
    for (ItemRarity rarity : {ItemRarity::Good, ItemRarity::Fine, ItemRarity::Rare, ItemRarity::Epic, ItemRarity::Best})
        if (skinName.find(ItemRarityName(rarity)) != std::string_view::npos) return rarity;
    return ItemRarity::Good;
}

}  // namespace game
