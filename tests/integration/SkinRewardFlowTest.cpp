// The skin reward in the whole game: the fifth win of a step, claimed, dresses the player in the skin
// from the next level on and pays 180 on top of nothing else; left, the next level comes with the
// default skin and no coins; either way the level group wraps and the saved level goes on.
#include <gtest/gtest.h>

#include "LevelFlowFixture.h"
#include "game/characters/Player.h"
#include "game/characters/SkinModel.h"
#include "game/screens/LevelEndScene.h"
#include "game/screens/MainPage.h"
#include "game/screens/SkinRewardCtrl.h"

namespace {

using integration::HeadlessGame;
using integration::RunOptions;

// Plays level 5 with the group at its last cell until the claim panel of the step's skin is up.
void WinTheFifthLevel(HeadlessGame& game) {
    game::PlayerData::Get().cellProgess = 4;
    game.Run(0.5);
    game::MainPage::instance->tapToStart->Click();
    game.Run(4.0);
    game::GameManager& manager = game.manager();
    // Each fall takes its bot off the list: the last one wins the level.
    const auto bots = manager.currentEnemy;
    ASSERT_FALSE(bots.empty());
    for (const auto& bot : bots)
        if (bot) manager.OnCharacterFall(*bot.Get());
    ASSERT_EQ(game.Events("level_completed").size(), 1u);
    game.Run(1.5 + 1.1);  // the win's delay, then the fill's second
    ASSERT_TRUE(game::LevelEndScene::instance->skinRewardCtrl->rewardTf->gameObject().activeInHierarchy());
}

TEST(SkinRewardFlow, AClaimedSkinIsWornFromTheNextLevelWithItsCoinsAndALeftOneIsNot) {
    for (const bool claim : {true, false}) {
        SCOPED_TRACE(claim ? "claim" : "leave");
        HeadlessGame game(RunOptions{.characters = true, .level = 5});
        WinTheFifthLevel(game);
        game::SkinRewardCtrl& reward = *game::LevelEndScene::instance->skinRewardCtrl;
        (claim ? reward.adGotRewardbtn : reward.lostItBtn)->Click();
        game.Run(3.0);  // the claim's coins arrive

        const std::vector<nlohmann::json> prepared = game.Events("level_prepared");
        ASSERT_EQ(prepared.size(), 2u);
        EXPECT_EQ(prepared[1]["level"], 6);
        const game::PlayerData& record = game::PlayerData::Get();
        EXPECT_EQ(record.Level, 6);
        EXPECT_EQ(record.cellProgess, 0);
        EXPECT_EQ(record.Coins, claim ? 180 : 0);
        const std::string worn = claim ? "Skin_Good_1" : "Skin_Good_0";
        EXPECT_EQ(record.PlayerType, worn);
        // The player's model is built from that skin's look.
        const engine::GameObject* player = game.app().world().Find("Characters/Player");
        ASSERT_NE(player, nullptr);
        const game::Player& body = *player->GetComponent<game::Player>();
        ASSERT_TRUE(body.skin);
        EXPECT_EQ(body.skin->GetComponent<game::SkinModel>()->look, "content/skins/looks/" + worn + ".json");
        EXPECT_EQ(game.Events("skin_granted").size(), claim ? 1u : 0u);
    }
}

}  // namespace
