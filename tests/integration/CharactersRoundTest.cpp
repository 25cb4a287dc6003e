// The characters in the real game's rounds: bots wait dressed and hidden until the round shows them, the
// last bot's fall in the middle of a countdown ends the level at once (no further tick, no platform fall),
// and a player left standing on a platform that drops goes into the water and loses the level.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelFlowFixture.h"
#include "game/characters/Enemy.h"
#include "game/characters/SkinModel.h"

namespace integration {
namespace {

using nlohmann::json;

// Runs frames until `done` holds, at most `seconds` of game time; false when it never held.
template <class Done>
bool RunUntil(HeadlessGame& game, double seconds, Done done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (done()) return true;
        game.Frame();
    }
    return done();
}

std::vector<game::Enemy*> Bots(HeadlessGame& game) {
    std::vector<game::Enemy*> bots;
    for (const auto& entry : game.manager().currentEnemy)
        if (auto* bot = dynamic_cast<game::Enemy*>(entry.Get())) bots.push_back(bot);
    return bots;
}

// Puts a walking bot's body into the water zone under the arena, where it is beyond saving. The move
// replaces the step its steering asked for, which a teleport would not.
void Drown(game::Enemy& bot) {
    engine::Rigidbody& body = bot.rigidbodyTarget();
    const engine::Vec3 at = body.position();
    body.MovePosition({at.x, -3.0f, at.z});
}

TEST(CharactersRound, BotsWaitDressedAndHiddenUntilTheRoundShowsThem) {
    HeadlessGame game(RunOptions{.characters = true});
    const auto characters = std::find_if(game.app().world().roots().begin(), game.app().world().roots().end(),
                                         [](const engine::Transform* t) { return t->name() == "Characters"; });
    ASSERT_NE(characters, game.app().world().roots().end());
    const engine::Transform* templates = (*characters)->Find("Skins");
    ASSERT_NE(templates, nullptr);
    const int templateCount = templates->childCount();

    game.Frame();  // the level is prepared
    const std::vector<game::Enemy*> bots = Bots(game);
    ASSERT_EQ(bots.size(), 8u);
    EXPECT_EQ(templates->childCount(), templateCount) << "a skin copy was left beside the templates";
    std::vector<game::Skin*> skins;
    for (game::Enemy* bot : bots) {
        EXPECT_FALSE(bot->gameObject().activeSelf());
        ASSERT_TRUE(bot->skin);
        game::Skin& skin = *bot->skin;
        skins.push_back(&skin);
        EXPECT_TRUE(skin.transform().IsChildOf(bot->transform()));
        // Dressed: the model, its ragdoll and the kick body are built, though nothing of it has woken.
        EXPECT_TRUE(skin.GetComponent<game::SkinModel>()->built());
        ASSERT_TRUE(skin.puppet);
        EXPECT_EQ(skin.puppet->muscles().size(), 11u);
        EXPECT_TRUE(skin.getKickBody());
        EXPECT_FALSE(skin.getRigidbody()->isActiveAndEnabled());
        EXPECT_FALSE(skin.puppet->isActiveAndEnabled());
    }

    // The first round shows the bots: their bodies enter physics, their ragdolls sleep until a kick.
    ASSERT_TRUE(RunUntil(game, 4.0, [&] { return bots.front()->gameObject().activeSelf(); }));
    for (game::Skin* skin : skins) {
        EXPECT_TRUE(skin->getRigidbody()->isActiveAndEnabled());
        EXPECT_TRUE(skin->animator()->isActiveAndEnabled());
        EXPECT_FALSE(skin->puppet->isActiveAndEnabled());
        for (const engine::Muscle& muscle : skin->puppet->muscles()) EXPECT_TRUE(muscle.rigidbody);
    }
}

TEST(CharactersRound, TheLastBotsFallInTheCountdownEndsTheLevelAtOnce) {
    HeadlessGame game(RunOptions{.seed = 5, .characters = true, .levels = 1});
    game::GameManager& manager = game.manager();
    // One tick of the countdown has passed: "3" showed, "2" is a second away.
    ASSERT_TRUE(
        RunUntil(game, 30, [&] { return manager.boardSelectTime == 2.0f && !manager.currentEnemy.empty(); }));
    std::vector<game::Enemy*> bots = Bots(game);
    const game::Enemy* last = bots.back();
    bots.pop_back();
    for (game::Enemy* bot : bots) Drown(*bot);
    game.Run(0.2);
    ASSERT_EQ(manager.currentEnemy.size(), 1u);
    ASSERT_EQ(manager.currentEnemy[0].component(), last);
    EXPECT_TRUE(game.Events("level_completed").empty());

    Drown(*Bots(game).front());
    game.Run(0.2);
    ASSERT_EQ(game.Events("level_completed").size(), 1u);
    EXPECT_EQ(manager.gameState, game::GameState::RoundOver);
    game.Run(6);
    // In the round that ended: two ticks ("3", "2") before the end, none after it, and no platform fell.
    int ticks = 0;
    bool fell = false, ended = false;
    for (const json& e : game.Events()) {
        const std::string event = e["event"];
        if (event == "round_start") {
            ticks = 0;
            fell = false;
        } else if (event == "countdown") {
            EXPECT_FALSE(ended) << "a tick after the level ended";
            ++ticks;
        } else if (event == "platforms_fell") {
            fell = true;
        } else if (event == "level_completed") {
            ended = true;
            EXPECT_EQ(ticks, 2);
            EXPECT_FALSE(fell) << "platforms fell in the last round";
        }
    }
    EXPECT_TRUE(ended);
}

TEST(CharactersRound, APlayerStandingOnAPlatformThatDropsFallsAndFailsTheLevel) {
    HeadlessGame game(RunOptions{.seed = 11, .characters = true, .levels = 1});
    game::GameManager& manager = game.manager();
    ASSERT_TRUE(
        RunUntil(game, 30, [&] { return manager.boardSelectTime == 3.0f; }));  // the target was revealed
    const game::Platform* doomed = nullptr;
    for (const auto& platform : manager.currentBoardCtrl->GetBoard())
        if (!platform->IsTarget) doomed = platform.Get();
    ASSERT_NE(doomed, nullptr);
    const engine::Vec3 centre = doomed->transform().position();
    manager.playerController->MoveObject()->SetPosition({centre.x, centre.y + 0.3f, centre.z});
    ASSERT_TRUE(RunUntil(game, 12, [&] { return manager.gameState == game::GameState::RoundOver; }));

    // The first drop of the platforms, the player's first fall report, and the end.
    std::vector<std::string> order;
    for (const json& e : game.Events()) {
        std::string event = e["event"];
        if (event == "character_fell" && e["role"] == "Player") event = "player_fell";
        const bool wanted = event == "platforms_fell" || event == "player_fell" || event == "level_failed" ||
                            event == "level_completed";
        if (wanted && std::find(order.begin(), order.end(), event) == order.end()) order.push_back(event);
    }
    const std::vector<std::string> expected{"platforms_fell", "player_fell", "level_failed"};
    EXPECT_EQ(order, expected);
    EXPECT_LT(manager.playerController->MoveObject()->position().y, -2.0f) << "the player is in the water";
}

}  // namespace
}  // namespace integration
