// The shipped game scene: per theme a scenery with its look, a board with a hand-placed pool laid four
// to a row, a billboard, two distinct picture sets and a head; the water zone under the arena.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LevelFlowFixture.h"
#include "engine/physics/Collider.h"
#include "game/themes/LevelThemesController.h"

namespace {

using integration::HeadlessGame;
using game::LevelThemeType;

TEST(SceneContent, EveryThemeHasItsSceneryBoardBillboardAndPictures) {
    HeadlessGame game;
    game.Frame();
    const game::GameManager& manager = game.manager();
    const game::LevelThemesController& themes = *game::LevelThemesController::instance;
    ASSERT_EQ(themes.levelConfigs.size(), 6u);
    std::set<std::string> allNames;
    for (int t = 0; t < 6; ++t) {
        const auto type = static_cast<LevelThemeType>(t);
        SCOPED_TRACE(std::string(game::LevelThemeTypeName(type)));
        // Configurations in theme order, since the next theme's is looked up by position.
        const game::LevelConfig& config = themes.levelConfigs[static_cast<size_t>(t)];
        EXPECT_EQ(config.levelThemeType, type);
        ASSERT_NE(config.progessHead, nullptr);
        EXPECT_EQ(config.progessHead->name, "head_" + std::string(game::LevelThemeTypeName(type)));
        // Enough pictures for the largest deal of each set, all distinct across the game.
        EXPECT_GE(config.matchSpriteMax.size(), 5u);
        EXPECT_GE(config.matchSpriteMin.size(), 7u);
        for (const auto* set : {&config.matchSpriteMax, &config.matchSpriteMin})
            for (engine::SpriteRef sprite : *set) {
                ASSERT_NE(sprite, nullptr);
                EXPECT_TRUE(allNames.insert(sprite->name).second) << sprite->name << " appears twice";
            }

        int sceneries = 0;
        for (const auto& scenery : themes.levelThemes) sceneries += scenery->GetLevelThemeType() == type ? 1 : 0;
        EXPECT_EQ(sceneries, 1);

        int boards = 0;
        for (const auto& board : manager.boardsSources) {
            if (board->levelThemeType != type) continue;
            ++boards;
            ASSERT_GE(board->platformsSources.size(), 6u);
            if (board.Get() == manager.currentBoardCtrl.Get()) {
                // Measured when first shown, then laid out as a 3 x 3 square.
                EXPECT_EQ(board->gridLocalPos.size(), 4u);
                EXPECT_EQ(board->BoardAmountEnsure(), 9);
                continue;
            }
            // Not shown yet, so still as placed: four to a row, 0..3 at one depth, 4 starting the next
            // row, the columns one step apart.
            const auto at = [&](size_t i) { return board->platformsSources[i]->transform().position(); };
            for (size_t i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(at(i).z, at(0).z);
            EXPECT_NE(at(4).z, at(0).z);
            EXPECT_FLOAT_EQ(at(5).x - at(4).x, at(1).x - at(0).x);
        }
        EXPECT_EQ(boards, 1);
        int billboards = 0;
        for (const auto& billboard : manager.billboardSources) billboards += billboard->levelThemeType == type ? 1 : 0;
        EXPECT_EQ(billboards, 1);
    }
    EXPECT_EQ(manager.boardsSources.size(), 6u);
    EXPECT_EQ(manager.billboardSources.size(), 6u);
}

TEST(SceneContent, WaterZoneUnderTheArenaCatchesFalls) {
    HeadlessGame game;
    game.Frame();
    int zones = 0;
    for (const auto& collider : game.app().world().FindObjectsOfType<engine::Collider>(true)) {
        if (!collider->gameObject().CompareTag("FallCheckTag")) continue;
        ++zones;
        EXPECT_TRUE(collider->isTrigger());
        EXPECT_LT(collider->transform().position().y, -1.0f);
        EXPECT_EQ(collider->gameObject().layer(), 4);
    }
    EXPECT_GE(zones, 1);
}

}  // namespace
