// The shop catalogue: sorting the flat list into rarity pages once, the page lookup, and the load
// checks of a catalogue file, each fault one line naming file, item and field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/render/SpriteLibrary.h"
#include "game/shop/ShopCatalogue.h"
#include "game/shop/ShopDataConfig.h"

namespace {

using game::ItemRarity;
using game::ShopDataConfig;
using game::ShopItem;

ShopItem Item(std::string name, ItemRarity rarity) {
    ShopItem item;
    item.itemName = std::move(name);
    item.itemRarity = rarity;
    return item;
}

// Keeps list order, so comparing the result checks the order of the items as well as which ones
// are there.
std::vector<std::string> Names(const std::vector<ShopItem>& items) {
    std::vector<std::string> names;
    for (const ShopItem& item : items) names.push_back(item.itemName);
    return names;
}

// Three pages with editor leftovers the sort must replace.
ShopDataConfig ThreePages() {
    ShopDataConfig config;
    // Each page has a face colour of its own, red, green or blue, with the back at half strength,
    // so a page given another page's face colour is noticed.
    config.pageColors = {{{1, 0, 0, 1}, {0.5f, 0, 0, 1}}, {{0, 1, 0, 1}, {0, 0.5f, 0, 1}}, {{0, 0, 1, 1}, {0, 0, 0.5f, 1}}};
    config.shopItemPages.resize(3);
    for (auto& page : config.shopItemPages) {
        // No page here has index 7 and the catalogue has no item called Stale, so either one
        // surviving InitConfig shows up in the checks.
        page.id = 7;
        page.shopItems = {Item("Stale", ItemRarity::Good)};
    }
    // Fine items stand between the two Good ones, so the sort cannot rely on items of one rarity
    // being neighbours. Six of the eight have a page among the three; None_0 and Best_0 have not.
    config.shopItemConfig = {Item("Good_0", ItemRarity::Good), Item("Fine_0", ItemRarity::Fine),
                             Item("Fine_1", ItemRarity::Fine), Item("Fine_2", ItemRarity::Fine),
                             Item("Good_1", ItemRarity::Good), Item("None_0", ItemRarity::None),
                             Item("Best_0", ItemRarity::Best), Item("Rare_0", ItemRarity::Rare)};
    return config;
}

TEST(ShopDataConfig, InitConfigSortsItemsIntoTheirPagesInCatalogueOrder) {
    ShopDataConfig config = ThreePages();
    config.InitConfig();
    struct Case {
        ItemRarity page;
        std::vector<std::string> items;
    };
    for (const Case& c : {Case{ItemRarity::Good, {"Good_0", "Good_1"}}, Case{ItemRarity::Fine, {"Fine_0", "Fine_1", "Fine_2"}},
                          Case{ItemRarity::Rare, {"Rare_0"}}}) {
        // A rarity's number is its page's index: Fine is 1, so its lookup must give page 1, with
        // id 1 in place of 7 and the green face colour of pageColors[1].
        const game::ShopItemPage& page = config.GetShopItemPage(c.page);
        EXPECT_EQ(Names(page.shopItems), c.items) << game::ItemRarityName(c.page);
        EXPECT_EQ(page.id, static_cast<int>(c.page));
        EXPECT_EQ(page.pageColor.faceColor, config.pageColors[static_cast<size_t>(c.page)].faceColor);
    }
    // The None item and the Best item (no page 4 here) are on no page.
    size_t listed = 0;
    for (const auto& page : config.shopItemPages) listed += page.shopItems.size();
    // Good 2, Fine 3 and Rare 1 make 6. An item put on a second page, or a Stale entry left
    // behind, would raise the sum.
    EXPECT_EQ(listed, 6u);
    // Best is 4, past the end of three pages, and None has no page at all. Both lookups must throw
    // instead of returning some other page.
    EXPECT_THROW(config.GetShopItemPage(ItemRarity::Best), std::out_of_range);
    EXPECT_THROW(config.GetShopItemPage(ItemRarity::None), std::out_of_range);
}

TEST(ShopDataConfig, ASecondInitConfigChangesNothing) {
    ShopDataConfig config = ThreePages();
    config.InitConfig();
    // Both changes come after the first sort. A second sort would add Good_2 to the Good page and
    // turn its face colour black; the expected red and two items show that the second call left
    // the pages alone.
    config.shopItemConfig.push_back(Item("Good_2", ItemRarity::Good));
    config.pageColors[0].faceColor = {0, 0, 0, 1};
    config.InitConfig();
    EXPECT_EQ(Names(config.GetShopItemPage(ItemRarity::Good).shopItems), (std::vector<std::string>{"Good_0", "Good_1"}));
    EXPECT_EQ(config.GetShopItemPage(ItemRarity::Good).pageColor.faceColor, (engine::Color{1, 0, 0, 1}));
}

TEST(ShopItem, TheSkinNameCarriesThePrefix) {
    EXPECT_EQ(Item("Good_0", ItemRarity::Good).GetSkinName(), "Skin_Good_0");
}

TEST(ShopItem, ThePageOfASkinNameIsTheFirstRarityItNames) {
    struct Case {
        const char* skin;
        ItemRarity page;
    };
    // Rarities are tried in their own order, not by where they stand in the text: Skin_Best_Fine
    // gives Fine because Fine ranks before Best. Matching is case-sensitive, so Skin_best_0 names
    // no rarity and, like the empty name, falls back to Good.
    for (const Case c : {Case{"Skin_Good_0", ItemRarity::Good}, Case{"Skin_Epic_4", ItemRarity::Epic},
                         Case{"Skin_Best_Fine", ItemRarity::Fine}, Case{"Skin_best_0", ItemRarity::Good},
                         Case{"", ItemRarity::Good}})
        EXPECT_EQ(game::RarityOfSkinName(c.skin), c.page) << c.skin;
}

// Catalogue files in a folder of their own, loaded the way the game loads the shipped one.
class ShopCatalogueFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("matchfall-catalogue-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "content/shop");
    }
    void TearDown() override {
        // Loaded catalogues are held by ShopCatalogue itself, not by the fixture, so without this
        // a later test could find one whose file is already deleted.
        game::ShopCatalogue::Clear();
        std::filesystem::remove_all(root);
    }

    // Returns the path relative to root, which serves as the file argument of Load, the key for
    // Find and the start of each fault line. The temporary stream closes at the end of its
    // statement, so the text is written out before Load reads it.
    std::string Write(const std::string& name, const std::string& body) {
        const std::string file = "content/shop/" + name + ".json";
        std::ofstream(root / file) << body;
        return file;
    }

    // Each argument is the inside of a JSON array, without its brackets, so a test can append an
    // entry by adding a comma and an object to a constant.
    static std::string Catalogue(const std::string& colours, const std::string& pages, const std::string& items) {
        return "{\"pageColors\": [" + colours + "], \"shopItemPages\": [" + pages + "], \"shopItemConfig\": [" + items + "]}";
    }
    static constexpr const char* kColours = R"({"faceColor": "#ffffff", "backColor": "#000000"}, {"faceColor": "#ffffff", "backColor": "#000000"})";
    static constexpr const char* kPages = R"({"costGetSkin": 100, "adRandomunlockReward": 50}, {"costGetSkin": 200, "adRandomunlockReward": 80})";
    // Positions matter: the tests expect Fine_1 at index 3, and an item appended to this list gets
    // index 4.
    static constexpr const char* kItems =
        R"({"itemName": "Good_0", "itemRarity": "Good"}, {"itemName": "Good_1", "itemRarity": "Good"},
           {"itemName": "Fine_0", "itemRarity": "Fine", "onlyAdsUnlockTimes": 2}, {"itemName": "Fine_1", "itemRarity": "Fine", "unlockLevel": 4})";

    std::filesystem::path root;
};

TEST_F(ShopCatalogueFiles, ARightCatalogueLoadsAndIsFoundByItsFile) {
    const std::string file = Write("right", Catalogue(kColours, kPages, kItems));
    EXPECT_EQ(engine::Describe(game::ShopCatalogue::Load(root, file)), "");
    ShopDataConfig* config = game::ShopCatalogue::Find(file);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->shopItemConfig.size(), 4u);
    EXPECT_EQ(config->shopItemPages[1].costGetSkin, 200);
    EXPECT_EQ(config->shopItemConfig[3].unlockLevel, 4);
    EXPECT_EQ(game::ShopCatalogue::FileOf(*config), file);
    EXPECT_TRUE(engine::Describe(game::ShopCatalogue::CheckAgainstShop(*config, file, 2, {ItemRarity::Good, ItemRarity::Fine},
                                                                        [](const std::string&) { return true; }))
                    .empty());
}

TEST_F(ShopCatalogueFiles, EachFaultOfTheFileIsOneLineNamingFileItemAndField) {
    struct Case {
        const char* name;
        std::string body;
        std::string line;
    };
    const std::string one = R"({"faceColor": "#ffffff", "backColor": "#000000"})";
    // Each body breaks one rule. In duplicate, the added Good_1 has index 4 and is reported
    // against the first one, item 1. Fields left out, such as the reward in the price case, add no
    // fault. The type fault is given by its field path, without the item's name.
    const std::vector<Case> cases = {
        {"colours", Catalogue(one, kPages, kItems), "content/shop/colours.json: pageColors: 2 pages need 2 colour pairs, the list has 1"},
        {"duplicate", Catalogue(kColours, kPages, std::string(kItems) + R"(, {"itemName": "Good_1", "itemRarity": "Good"})"),
         "content/shop/duplicate.json: shopItemConfig[4] \"Good_1\": itemName: the skin \"Skin_Good_1\" is already item 1"},
        {"rarity", Catalogue(kColours, kPages, std::string(kItems) + R"(, {"itemName": "Fine_2", "itemRarity": "Good"})"),
         "content/shop/rarity.json: shopItemConfig[4] \"Fine_2\": itemRarity: the skin name \"Skin_Fine_2\" does not name its rarity Good before any other rarity"},
        {"price", Catalogue(kColours, R"({"costGetSkin": -5}, {"costGetSkin": 200})", kItems),
         "content/shop/price.json: shopItemPages[0] Good: costGetSkin: the price -5 is negative"},
        {"reward", Catalogue(kColours, R"({"costGetSkin": 5}, {"adRandomunlockReward": -1})", kItems),
         "content/shop/reward.json: shopItemPages[1] Fine: adRandomunlockReward: the reward -1 is negative"},
        {"type", Catalogue(kColours, kPages, R"({"itemName": "Good_0", "unlockLevel": "ten"})"),
         "content/shop/type.json: shopItemConfig[0].unlockLevel: expected a whole number, got the text \"ten\""},
    };
    for (const Case& c : cases) {
        const std::string file = Write(c.name, c.body);
        // Describe ends each fault with a line break, so equality with a single line also shows
        // that nothing else was reported.
        EXPECT_EQ(engine::Describe(game::ShopCatalogue::Load(root, file)), c.line + "\n") << c.name;
        EXPECT_EQ(game::ShopCatalogue::Find(file), nullptr) << c.name << ": a faulty catalogue is not kept";
    }
}

TEST_F(ShopCatalogueFiles, TheShopsNeedsOfItsCatalogueAreCheckedAgainstTheScene) {
    const std::string file = Write("scene", Catalogue(kColours, kPages, kItems));
    ASSERT_TRUE(game::ShopCatalogue::Load(root, file).empty());
    const ShopDataConfig& config = *game::ShopCatalogue::Find(file);
    const auto everySkin = [](const std::string&) { return true; };
    struct Case {
        const char* what;
        size_t cells;
        std::vector<ItemRarity> tabs;
        std::function<bool(const std::string&)> canMake;
        std::string lines;
    };
    // Each case fails one need and meets the other two. In cells, both pages are reported though
    // the shop has a tab for Good alone, so the item count does not depend on the tabs. In tab,
    // Rare needs page 2 while the pages are 0 and 1. The factory is asked for the full skin name,
    // prefix included.
    const std::vector<Case> cases = {
        {"cells", 3, {ItemRarity::Good}, everySkin,
         "content/shop/scene.json: shopItemPages[0] Good: shopItems: 2 items, fewer than the shop's 3 cells\n"
         "content/shop/scene.json: shopItemPages[1] Fine: shopItems: 2 items, fewer than the shop's 3 cells\n"},
        {"tab", 2, {ItemRarity::Good, ItemRarity::Rare}, everySkin,
         "content/shop/scene.json: shopItemPages: the shop has a tab for Rare but no page 2\n"},
        {"factory", 2, {}, [](const std::string& skin) { return skin != "Skin_Fine_1"; },
         "content/shop/scene.json: shopItemConfig[3] \"Fine_1\": itemName: the skin factory cannot make \"Skin_Fine_1\"\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Describe(game::ShopCatalogue::CheckAgainstShop(config, file, c.cells, c.tabs, c.canMake)), c.lines) << c.what;
}

// The catalogue the game ships, with the pictures it ships, against the skins the scene's factory makes.
TEST(ShopCatalogueShipped, FortyFiveSkinsOnFivePagesOfNineWithPricesRisingWithRarity) {
    const std::filesystem::path root = MATCHFALL_SOURCE_DIR;
    engine::SpriteLibrary pictures(engine::SpriteLibrary::Mode::SizesOnly);
    ASSERT_TRUE(pictures.LoadManifest(root / "content/pictures/pictures.json"));
    ASSERT_TRUE(pictures.LoadManifest(root / "content/pictures/skins/portraits.json"));
    ASSERT_EQ(engine::Describe(game::ShopCatalogue::Load(root)), "");
    // Copies the catalogue, so the store can be cleared at once and the sort below works on the
    // copy.
    ShopDataConfig config = *game::ShopCatalogue::Find(game::ShopCatalogue::kFile);
    game::ShopCatalogue::Clear();

    std::ifstream in(root / "content/skins/Characters.json");
    const nlohmann::json characters = nlohmann::json::parse(in, nullptr, true, true);
    std::set<std::string> factory;
    // Cuts the folder prefix by its length, so Characters/Skins/Skin_Good_0 becomes Skin_Good_0,
    // the form GetSkinName returns and the check asks for.
    for (const auto& path : characters["components"][0]["skins"]) factory.insert(path.get<std::string>().substr(std::string("Characters/Skins/").size()));
    EXPECT_EQ(engine::Describe(game::ShopCatalogue::CheckAgainstShop(
                  config, game::ShopCatalogue::kFile, 9,
                  {ItemRarity::Good, ItemRarity::Fine, ItemRarity::Rare, ItemRarity::Epic, ItemRarity::Best},
                  [&](const std::string& skin) { return factory.count(skin) > 0; })),
              "");

    config.InitConfig();
    ASSERT_EQ(config.shopItemPages.size(), 5u);
    EXPECT_EQ(config.shopItemConfig.size(), 45u);
    // Starting below zero lets a first page priced 0 pass; from there on each price must be
    // strictly higher than the one before.
    int lastPrice = -1;
    bool waitsForALevel = false, earnedByVideos = false;
    for (const auto& page : config.shopItemPages) {
        EXPECT_EQ(page.shopItems.size(), 9u);
        EXPECT_GT(page.costGetSkin, lastPrice);
        lastPrice = page.costGetSkin;
        for (const ShopItem& item : page.shopItems) {
            ASSERT_NE(item.normalSprite, nullptr) << item.itemName;
            EXPECT_EQ(item.normalSprite->name, item.GetSkinName());
            waitsForALevel = waitsForALevel || item.unlockLevel > 1;
            earnedByVideos = earnedByVideos || item.onlyAdsUnlockTimes > 0;
        }
    }
    EXPECT_TRUE(waitsForALevel);
    EXPECT_TRUE(earnedByVideos);
    EXPECT_EQ(config.GetShopItemPage(ItemRarity::Good).shopItems[0].GetSkinName(), "Skin_Good_0") << "the default skin";
}

}  // namespace
