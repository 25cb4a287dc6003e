/*
 * Keeps parsed shop catalogues in one static list and hands out plain pointers to them. Load reads
 * a file into a fresh object, runs Check on it and stores it only if both steps report nothing.
 * Scene fields are resolved through Find, so a catalogue has to be loaded before a scene that
 * names it is read. The checks collect faults instead of stopping at the first, so one run can
 * report several.
 */
#include "game/shop/ShopCatalogue.h"

#include <algorithm>
#include <map>

#include "engine/content/RecordFile.h"

namespace game {
namespace {

std::string ItemPlace(const ShopDataConfig& config, size_t index) {
    return "shopItemConfig[" + std::to_string(index) + "] \"" + config.shopItemConfig[index].itemName + "\"";
}

// Gives "shopItemPages[2] Rare"; an index without a rarity name gets the bare index.
std::string PagePlace(size_t index) {
    const std::string_view rarity = ItemRarityName(static_cast<ItemRarity>(index));
    return "shopItemPages[" + std::to_string(index) + "]" + (rarity.empty() ? "" : " " + std::string(rarity));
}

// Counts in the flat list, because the pages' own item lists are filled only by InitConfig.
size_t ItemsOfPage(const ShopDataConfig& config, size_t page) {
    return static_cast<size_t>(std::count_if(config.shopItemConfig.begin(), config.shopItemConfig.end(),
                                             [page](const ShopItem& item) { return static_cast<size_t>(item.itemRarity) == page; }));
}

}  // namespace

// A failed load returns before the list is touched, so an entry already stored under this file
// name stays in use.
engine::ContentErrors ShopCatalogue::Load(const std::filesystem::path& root, std::string_view file) {
    auto config = std::make_unique<ShopDataConfig>();
    engine::ContentErrors errors = engine::LoadRecordFile(root, file, *config);
    // Checked only after a clean read, since a partly filled record would add misleading faults.
    if (errors.empty()) errors = Check(*config, file);
    if (!errors.empty()) return errors;
    // Reloading destroys the previous object of that file, so pointers to it must be looked up
    // again. Loading other files moves only the unique_ptrs, and their catalogues keep their
    // addresses.
    std::erase_if(loaded_, [file](const Entry& entry) { return entry.file == file; });
    loaded_.push_back({std::string(file), std::move(config)});
    return errors;
}

// Compares the name exactly as it was given to Load. The catalogue stays owned by the list, so
// callers must not delete it.
ShopDataConfig* ShopCatalogue::Find(std::string_view file) {
    for (const Entry& entry : loaded_)
        if (entry.file == file) return entry.config.get();
    return nullptr;
}

// Matches by address, not content: a copy of a loaded catalogue gives an empty name.
std::string ShopCatalogue::FileOf(const ShopDataConfig& config) {
    for (const Entry& entry : loaded_)
        if (entry.config.get() == &config) return entry.file;
    return {};
}

// Destroys the catalogues too, so no pointer from Find may be used afterwards.
void ShopCatalogue::Clear() { loaded_.clear(); }

engine::ContentErrors ShopCatalogue::Check(const ShopDataConfig& config, std::string_view file) {
    engine::ContentErrors errors;
    const std::string fileName(file);
    const auto fail = [&](std::string place, std::string field, std::string message) {
        errors.push_back({fileName, std::move(place), std::move(field), std::move(message)});
    };
    // Surplus colour pairs are accepted; only a page without one is a fault.
    if (config.pageColors.size() < config.shopItemPages.size())
        fail({}, "pageColors",
             std::to_string(config.shopItemPages.size()) + " pages need " + std::to_string(config.shopItemPages.size()) +
                 " colour pairs, the list has " + std::to_string(config.pageColors.size()));
    // Zero is allowed for both the price and the reward.
    for (size_t i = 0; i < config.shopItemPages.size(); ++i) {
        const ShopItemPage& page = config.shopItemPages[i];
        if (page.costGetSkin < 0)
            fail(PagePlace(i), "costGetSkin", "the price " + std::to_string(page.costGetSkin) + " is negative");
        if (page.adRandomunlockReward < 0)
            fail(PagePlace(i), "adRandomunlockReward",
                 "the reward " + std::to_string(page.adRandomunlockReward) + " is negative");
    }
    // Maps each full skin name to its first index. try_emplace leaves that entry alone, so if
    // items 2, 5 and 7 share a name, the faults at 5 and 7 both point to item 2.
    std::map<std::string, size_t> firstOfName;
    for (size_t i = 0; i < config.shopItemConfig.size(); ++i) {
        const ShopItem& item = config.shopItemConfig[i];
        const std::string skin = item.GetSkinName();
        if (const auto [it, added] = firstOfName.try_emplace(skin, i); !added)
            fail(ItemPlace(config, i), "itemName", "the skin \"" + skin + "\" is already item " + std::to_string(it->second));
        // An item on no page needs no rarity in its name, though it still took part in the
        // duplicate check. For the others, "Skin_GoodRare" counts as Good and fails if listed as
        // Rare. The extra search for the name is there because RarityOfSkinName falls back to
        // Good: "Skin_Cat" listed as Good would otherwise pass.
        if (item.itemRarity == ItemRarity::None) continue;
        // The shop finds the page of the worn skin by the first rarity its name contains.
        if (const ItemRarity named = RarityOfSkinName(skin); named != item.itemRarity || skin.find(ItemRarityName(named)) == std::string::npos)
            fail(ItemPlace(config, i), "itemRarity",
                 "the skin name \"" + skin + "\" does not name its rarity " + std::string(ItemRarityName(item.itemRarity)) +
                     " before any other rarity");
    }
    return errors;
}

// canMakeSkin must hold a callable as soon as the catalogue has an item, since it is called for
// each one, including those of rarity None.
engine::ContentErrors ShopCatalogue::CheckAgainstShop(const ShopDataConfig& config, std::string_view file,
                                                      size_t cellCount, const std::vector<ItemRarity>& tabRarities,
                                                      const std::function<bool(const std::string&)>& canMakeSkin) {
    engine::ContentErrors errors;
    const std::string fileName(file);
    for (size_t i = 0; i < config.shopItemPages.size(); ++i)
        if (const size_t items = ItemsOfPage(config, i); items < cellCount)
            errors.push_back({fileName, PagePlace(i), "shopItems",
                              std::to_string(items) + " items, fewer than the shop's " + std::to_string(cellCount) + " cells"});
    // Rarity values are page indexes, so with five pages a tab set to None, value 5, is reported
    // as well.
    for (ItemRarity rarity : tabRarities)
        if (static_cast<size_t>(rarity) >= config.shopItemPages.size())
            errors.push_back({fileName, {}, "shopItemPages",
                              "the shop has a tab for " + std::string(ItemRarityName(rarity)) + " but no page " +
                                  std::to_string(static_cast<int>(rarity))});
    for (size_t i = 0; i < config.shopItemConfig.size(); ++i)
        if (const std::string skin = config.shopItemConfig[i].GetSkinName(); !canMakeSkin(skin))
            errors.push_back({fileName, ItemPlace(config, i), "itemName", "the skin factory cannot make \"" + skin + "\""});
    return errors;
}

}  // namespace game

// Null is a valid choice and clears the pointer. On a failure out keeps its former value and the
// reader gets the message.
void engine::FieldType<game::ShopDataConfig*>::Read(const Json& json, game::ShopDataConfig*& out, FieldReader& reader) {
    if (json.is_null()) {
        out = nullptr;
    } else if (!json.is_string()) {
        reader.Fail("expected the file of a shop catalogue, got " + DescribeJson(json));
    } else if (game::ShopDataConfig* config = game::ShopCatalogue::Find(json.get<std::string>())) {
        out = config;
    } else {
        reader.Fail("the shop catalogue \"" + json.get<std::string>() + "\" is not loaded");
    }
}
