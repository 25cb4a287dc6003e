// The skin reward in the whole game: the fifth win of a step, claimed, dresses the player in the skin
// from the next level on and pays 180 on top of nothing else; left, the next level comes with the
// default skin and no coins; either way the level group wraps and the saved level goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelFlowFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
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

// The claim panel's two buttons, the player's only choices, are thumb-sized targets: at least 126 canvas
// pixels square, 21 apart, inside 48 of the sides and the bottom and 96 of the top.
TEST(SkinRewardFlow, TheClaimPanelsTwoButtonsAreThumbSizedApartAndInsideTheSafeMargins) {
    HeadlessGame game(RunOptions{.characters = true, .level = 5});
    WinTheFifthLevel(game);
    game.app().input().SetScreenSize(1080, 1920);
    game.app().ui().UpdateLayout();
    const game::LevelEndScene& end = *game::LevelEndScene::instance;
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<std::pair<const char*, Box>> boxes;
    // Claim and leave are the only choices: no continue beside them.
    EXPECT_FALSE(end.tapContineBtn->gameObject().activeInHierarchy());
    for (const auto& [name, button] : {std::pair{"claim", end.skinRewardCtrl->adGotRewardbtn.Get()},
                                       std::pair{"leave", end.skinRewardCtrl->lostItBtn.Get()}}) {
        ASSERT_TRUE(button->gameObject().activeInHierarchy()) << name;
        const auto corners = button->GetComponent<engine::RectTransform>()->ScreenCorners();
        Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const engine::Vec2 c : corners)
            b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
        EXPECT_GE(b.x1 - b.x0, 126) << name;
        EXPECT_GE(b.y1 - b.y0, 126) << name;
        EXPECT_GE(b.x0, 48) << name;
        EXPECT_LE(b.x1, 1080 - 48) << name;
        EXPECT_GE(b.y0, 48) << name;
        EXPECT_LE(b.y1, 1920 - 96) << name;
        boxes.emplace_back(name, b);
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i].second;
            const Box& b = boxes[j].second;
            EXPECT_GE(std::max({a.x0 - b.x1, b.x0 - a.x1, a.y0 - b.y1, b.y0 - a.y1}), 21)
                << boxes[i].first << " and " << boxes[j].first;
        }
}

}  // namespace
