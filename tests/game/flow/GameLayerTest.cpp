// The layer numbers of the code are the ones the content's layer table names (and so the ones its
// collision rules are written for).
#include "game/flow/GameLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/LayerMatrix.h"

namespace {

TEST(GameLayerTest, TheContentsLayerTableNamesTheSameNumbers) {
    const auto layers = engine::LayerMatrix::Load(MATCHFALL_SOURCE_DIR "/content/physics/layers.json");
    ASSERT_TRUE(layers) << layers.error();
    const struct {
        const char* name;
        int number;
    } cases[] = {{"Default", game::LayerNumber(game::GameLayer::Defaut)},
                 {"Water", game::LayerNumber(game::GameLayer::Water)},
                 {"Role", game::LayerNumber(game::GameLayer::Role)},
                 {"Puppet", game::LayerNumber(game::GameLayer::Puppet)},
                 {"KickEnemy", game::LayerNumber(game::GameLayer::KickEnemy)},
                 {"PlayerStanding", game::kPlayerStandingLayer},
                 {"ShopPreview", game::kShopPreviewLayer}};
    for (const auto& c : cases) EXPECT_EQ(layers.value().Find(c.name), c.number) << c.name;
}

}  // namespace
