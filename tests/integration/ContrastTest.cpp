// Pictures read against their cards and characters against the floor, measured on what ships: every
// match picture's PNG and every theme's bot skins in the real scene. Distances are CIELAB ΔE; 30 is a
// difference a player sees at a glance on a phone (a white rabbit on a white card is about 8).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/ColourDistance.h"
#include "LevelFlowFixture.h"
#include "engine/anim/RigDescription.h"
#include "engine/anim/RigLook.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WaterSurface.h"
#include "game/arena/Board.h"
#include "game/characters/SkinModel.h"
#include "game/themes/LevelTheme.h"
#include "game/themes/LevelThemesController.h"

namespace integration {
namespace {

constexpr float kMinimumContrast = 30;

engine::Color PixelAt(const engine::PixelImage& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Mean distance of a card's picture pixels from the face behind them. The face is read on each row
// just inside the card's rim, left of the picture; a pixel belongs to the picture when it differs
// from the face at all (ΔE above 3).
float PictureContrast(const engine::PixelImage& card) {
    const int from = card.width * 42 / 256, to = card.width * 214 / 256, faceX = card.width * 20 / 256;
    double sum = 0;
    int count = 0;
    for (int y = from; y < to; ++y) {
        const engine::Color face = PixelAt(card, faceX, y);
        for (int x = from; x < to; ++x) {
            const float d = support::DeltaE(PixelAt(card, x, y), face);
            if (d <= 3) continue;
            sum += d;
            ++count;
        }
    }
    return count ? static_cast<float>(sum / count) : 0;
}

TEST(Contrast, EveryMatchPictureStandsOutFromItsCard) {
    const std::filesystem::path root = engine::Application::ContentRoot() / "pictures";
    std::ifstream in(root / "pictures.json");
    const nlohmann::json manifest = nlohmann::json::parse(in);
    int checked = 0;
    for (const nlohmann::json& picture : manifest["pictures"]) {
        if (picture["kind"] != "match") continue;
        const engine::ImageLoad load = engine::LoadImage(root / picture["file"].get<std::string>());
        ASSERT_TRUE(load) << load.error;
        const float contrast = PictureContrast(load.image);
        EXPECT_GE(contrast, kMinimumContrast) << picture["name"];
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Each theme's bots, from its configuration in the scene, against the floor they run on (the board's
// platforms) and the water they fall into, and against the default skin a new player wears.
TEST(Contrast, EveryBotSkinStandsOutFromItsThemesFloorAndFromTheDefaultSkin) {
    HeadlessGame game(RunOptions{.characters = true});
    const auto rig = engine::RigDescription::Load(engine::Application::ContentRoot() / "anim" / "humanoid.rig.json");
    ASSERT_TRUE(rig) << rig.error();
    const std::filesystem::path repository = engine::Application::ContentRoot().parent_path();
    const auto lookOf = [&](const engine::GameObject& skin) {
        const engine::Ref<game::SkinModel> model = skin.GetComponent<game::SkinModel>();
        const auto look = engine::RigLook::Load(repository / model->look, rig.value());
        EXPECT_TRUE(look) << look.error();
        return look.value();
    };
    const game::LevelThemesController& themes = *game::LevelThemesController::instance;
    // The skins are inactive templates side by side, bots' and shop's alike.
    const engine::Transform* defaultSkin =
        themes.levelConfigs.at(0).currentThemeSkinPools.at(0)->transform().parent()->Find("Skin_Good_0");
    ASSERT_NE(defaultSkin, nullptr);
    const engine::RigLook worn = lookOf(defaultSkin->gameObject());

    int checked = 0;
    for (const game::LevelConfig& config : themes.levelConfigs) {
        const std::string theme(game::LevelThemeTypeName(config.levelThemeType));
        std::vector<engine::Color> floor;
        for (const engine::Ref<game::Board>& board : game.manager().boardsSources)
            if (board->levelThemeType == config.levelThemeType)
                floor.push_back(board->platformsSources.at(0)->gameObject().GetComponent<engine::MeshRenderer>()->color);
        for (const engine::Ref<game::LevelTheme>& scenery : themes.levelThemes)
            if (scenery->GetLevelThemeType() == config.levelThemeType)
                if (const auto water = scenery->gameObject().GetComponentInChildren<engine::WaterSurface>(true))
                    floor.push_back(water->shallowColor);
        ASSERT_EQ(floor.size(), 2u) << theme << ": a board and a water surface";
        for (const engine::Ref<engine::GameObject>& skin : config.currentThemeSkinPools) {
            const engine::RigLook look = lookOf(*skin);
            const engine::Color top = look.ColorOf("top", rig.value()), bottom = look.ColorOf("bottom", rig.value());
            // The shirt is most of what the raised camera sees of a running bot.
            for (const engine::Color& behind : floor)
                EXPECT_GE(support::DeltaE(top, behind), kMinimumContrast) << theme << " " << skin->name();
            const float shirt = support::DeltaE(top, worn.ColorOf("top", rig.value()));
            const float trousers = support::DeltaE(bottom, worn.ColorOf("bottom", rig.value()));
            EXPECT_TRUE(shirt >= kMinimumContrast || trousers >= kMinimumContrast)
                << theme << " " << skin->name() << " dresses like the default skin: " << shirt << ", " << trousers;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 36);
}

}  // namespace
}  // namespace integration
