// The built-in player in the real game, headless: over twenty seeded levels every level ends in a win
// or a loss (never a stall), the pilot wins most and loses some, and no body of the player or the bots
// becomes not-a-number or leaves the world other than by falling into the water.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFlowFixture.h"
#include "game/characters/AutoPilot.h"
#include "game/characters/Enemy.h"

namespace integration {
namespace {

using nlohmann::json;

// Far enough around the arena that only a body in the water gets past it.
constexpr float kArenaReach = 40.0f;
constexpr float kSky = 30.0f;
constexpr float kWaterLine = -2.0f;

// Where a body may be: finite, below the sky, and past the arena's reach only once in the water.
::testing::AssertionResult InWorld(const engine::Transform* body, const char* who) {
    if (!body) return ::testing::AssertionSuccess();
    const engine::Vec3 p = body->position();
    if (!engine::IsFinite(p)) return ::testing::AssertionFailure() << who << " is not finite";
    if (p.y > kSky) return ::testing::AssertionFailure() << who << " flew to y " << p.y;
    if ((std::abs(p.x) > kArenaReach || std::abs(p.z - 6) > kArenaReach) && p.y > kWaterLine)
        return ::testing::AssertionFailure()
               << who << " left the arena at " << p.x << ", " << p.y << ", " << p.z;
    return ::testing::AssertionSuccess();
}

// Twenty levels on one seed: each ends once, in time, with every body in the world; adds up the results.
void PlayTwentyLevels(uint64_t seed, int& wins, int& losses) {
    HeadlessGame game(RunOptions{.seed = seed, .characters = true, .levels = 20});
    game.app().world().CreateObject("AutoPilot").AddComponent<game::AutoPilot>();

    // No level of this game lasts anywhere near four minutes; a stall would.
    const int frameLimit = 20 * 240 * 60;
    int frames = 0;
    for (; frames < frameLimit && !game.session().Finished(); ++frames) {
        game.Frame();
        if (frames % 5) continue;
        const game::GameManager& manager = game.manager();
        ASSERT_TRUE(InWorld(manager.playerController ? manager.playerController->MoveObject() : nullptr,
                            "the player"));
        for (const auto& entry : manager.currentEnemy) {
            const auto* bot = dynamic_cast<const game::Enemy*>(entry.Get());
            if (!bot || !bot->skin) continue;
            ASSERT_TRUE(InWorld(bot->moveObject(), "a bot's body")) << "at " << engine::Time::time();
            if (bot->skin->puppet && bot->skin->puppet->rootBody()) {
                ASSERT_TRUE(InWorld(&bot->skin->puppet->rootBody()->transform(), "a bot's ragdoll"));
            }
        }
    }
    ASSERT_TRUE(game.session().Finished()) << "stalled after " << game.session().LevelsEnded() << " levels";

    int ended = 0, open = 0;
    double preparedAt = 0;
    for (const json& e : game.Events()) {
        if (e["event"] == "level_prepared") {
            EXPECT_EQ(open, 0) << "a level was prepared before the previous one ended";
            open = 1;
            preparedAt = e["t"];
        }
        const bool won = e["event"] == "level_completed", lost = e["event"] == "level_failed";
        if (!won && !lost) continue;
        EXPECT_EQ(open, 1) << "a level ended twice";
        EXPECT_LT(static_cast<double>(e["t"]) - preparedAt, 240.0);
        open = 0;
        wins += won;
        losses += lost;
        ++ended;
    }
    EXPECT_EQ(ended, 20) << "seed " << seed;
    // The pilot plays through the stick: it kicked bots on its way.
    EXPECT_FALSE(game.Events("kick").empty()) << "seed " << seed;
}

// A loss comes from a distracted reveal now and then, so one run of twenty may end without one: the
// results of two runs are judged together.
TEST(Autoplay, SeededLevelsEachEndAndThePilotWinsMostButNotAll) {
    int wins = 0, losses = 0;
    for (const uint64_t seed : {2024u, 7u}) {
        PlayTwentyLevels(seed, wins, losses);
        if (HasFatalFailure()) return;
    }
    RecordProperty("wins", wins);
    RecordProperty("losses", losses);
    EXPECT_GT(wins, losses);
    EXPECT_GE(losses, 1);
}

}  // namespace
}  // namespace integration
