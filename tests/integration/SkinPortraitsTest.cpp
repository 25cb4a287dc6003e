// The skins' portraits as the game loads them: one per skin the player can own, found by the skin's
// name, each a picture of that skin alone: a figure standing on a clear backing, in colours of its own.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "LevelFlowFixture.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteLibrary.h"
#include "game/characters/FactoryHepler.h"

namespace {

using integration::HeadlessGame;

struct Looks {
    float covered = 0;         // share of pixels at least half opaque
    bool clearCorners = true;  // the backing shows at every corner
    size_t colours = 0;        // distinct opaque colours, each channel in steps of 32
};

Looks Measure(const engine::PixelImage& image) {
    Looks looks;
    std::set<int> colours;
    size_t covered = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            if (p[3] < 128) continue;
            ++covered;
            colours.insert((p[0] / 32) << 6 | (p[1] / 32) << 3 | (p[2] / 32));
        }
    looks.covered = static_cast<float>(covered) / static_cast<float>(image.width * image.height);
    for (const auto& [x, y] : {std::pair{0, 0}, {image.width - 1, 0}, {0, image.height - 1}, {image.width - 1, image.height - 1}})
        looks.clearCorners = looks.clearCorners && image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3] == 0;
    looks.colours = colours.size();
    return looks;
}

TEST(SkinPortraits, EveryOwnableSkinHasItsOwnPortraitByName) {
    HeadlessGame game;
    ASSERT_TRUE(game::FactoryHepler::instance);
    const engine::SpriteLibrary& library = engine::SpriteLibrary::Current();
    std::map<std::vector<uint8_t>, std::string> seen;
    int skins = 0;
    for (const auto& skin : game::FactoryHepler::instance->skins) {
        const std::string& name = skin->gameObject().name();
        if (name.rfind("Skin_", 0) != 0) continue;  // bots' skins are not owned
        ++skins;
        SCOPED_TRACE(name);
        const engine::Sprite* portrait = library.Find(name);
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->width, portrait->height);
        EXPECT_GE(portrait->width, 256);
        const engine::ImageLoad load = engine::LoadImage(portrait->file);
        ASSERT_TRUE(load) << load.error;
        const Looks looks = Measure(load.image);
        // A whole standing figure: neither a speck nor a filled square.
        EXPECT_GT(looks.covered, 0.10f);
        EXPECT_LT(looks.covered, 0.50f);
        EXPECT_TRUE(looks.clearCorners);
        // Lit and dressed, not a flat silhouette.
        EXPECT_GE(looks.colours, 12u);
        const auto [other, fresh] = seen.emplace(load.image.pixels, name);
        EXPECT_TRUE(fresh) << "the same picture as " << other->second;
    }
    EXPECT_EQ(skins, 45);
}

}  // namespace
