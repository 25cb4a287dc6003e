// The shop catalogue files the game has loaded, by file name, and their checks. A catalogue is read
// before the scene that names it, with every fault the file alone shows (fewer colours than pages, a
// duplicate skin, a rarity its skin name does not contain, a negative price); once the scene exists,
// CheckAgainstShop adds what needs the scene (a page with fewer items than the shop has cells, a tab
// without a page, a skin the skin factory cannot make). Each fault is one line naming the file, the item
// or page, and the field.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/FieldType.h"
#include "game/shop/ShopDataConfig.h"

namespace game {

class ShopCatalogue {
public:
    static constexpr const char* kFile = "content/shop/ShopDataConfig.json";

    // Reads the catalogue file (names relative to `root`, the folder that holds content/) and keeps it
    // under its file name; on any fault nothing is kept. Pictures must be loaded already.
    static engine::ContentErrors Load(const std::filesystem::path& root, std::string_view file = kFile);
    // The loaded catalogue of that file, or nullptr.
    static ShopDataConfig* Find(std::string_view file);
    // The file a loaded catalogue came from, or empty.
    static std::string FileOf(const ShopDataConfig& config);
    // Forgets every loaded catalogue (tests).
    static void Clear();

    // What the catalogue file alone shows to be wrong.
    static engine::ContentErrors Check(const ShopDataConfig& config, std::string_view file);
    // What the shop of a loaded scene needs of its catalogue: at least `cellCount` items on every page,
    // a page for every tab's rarity, and every skin one the factory can make.
    static engine::ContentErrors CheckAgainstShop(const ShopDataConfig& config, std::string_view file,
                                                  size_t cellCount, const std::vector<ItemRarity>& tabRarities,
                                                  const std::function<bool(const std::string&)>& canMakeSkin);

private:
    struct Entry {
        std::string file;
        std::unique_ptr<ShopDataConfig> config;
    };
    static inline std::vector<Entry> loaded_;
};

}  // namespace game

// A scene names its catalogue by file ("content/shop/ShopDataConfig.json"), which must be loaded.
template <>
struct engine::FieldType<game::ShopDataConfig*> {
    static FieldShape Shape() { return {FieldKind::Custom, "ShopDataConfig"}; }
    static void Read(const Json& json, game::ShopDataConfig*& out, FieldReader& reader);
    static Json Write(game::ShopDataConfig* value) {
        return value ? Json(game::ShopCatalogue::FileOf(*value)) : Json(nullptr);
    }
};
