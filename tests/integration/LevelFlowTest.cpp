// The real game headless, seeded, observed through its trace: level preparation, the timed round,
// the deal, the fall and rise of the platforms, falls that end a level, the testers' level flags, and
// the first-time tutorial.
#include <algorithm>
#include <set>

#include "LevelFlowFixture.h"

namespace {

using integration::HeadlessGame;
using integration::ReportedFall;
using integration::RunOptions;
using nlohmann::json;

// Each test builds a HeadlessGame, advances it in game seconds with Run, WaitForStart or RunUntil,
// and then judges what happened from the recorded events and a few live objects such as the
// manager, the session and the player record. The timing tests share one schedule: a round starts,
// four countdown ticks follow from 3.3 s on, the platforms fall at 7.3 s, and the next round
// starts at 10.6 s, when they rise. Events fall on frames, so times are compared within one and a
// half frames (0.025 s) and not exactly. PlayerData, Prefs and the guide panel are reached through
// global accessors and not through the fixture.
constexpr double kFrame = 1.0 / 60.0;

TEST(LevelFlow, SeededRunPlaysTimedRoundsOnTheFirstLevel) {
    HeadlessGame game;
    ASSERT_TRUE(game.WaitForStart());
    // Long enough for three round starts, at 0, 10.6 and 21.2 s, but the third round gets no
    // further than its opening.
    game.Run(22.0);

    const auto prepared = game.Events("level_prepared");
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0]["level"], 1);
    EXPECT_EQ(prepared[0]["theme"], "Default");
    EXPECT_EQ(prepared[0]["layout"], 3);
    EXPECT_EQ(prepared[0]["bots"], 0);

    const auto starts = game.Events("round_start");
    ASSERT_GE(starts.size(), 3u);
    const double t0 = starts[0]["t"].get<double>();
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i]["round"], static_cast<int>(i) + 1);
        // Measured from the first start and not from the previous one, so a small drift per round
        // would add up and show.
        EXPECT_NEAR(starts[i]["t"].get<double>(), t0 + 10.6 * static_cast<double>(i), 1.5 * kFrame);
    }
    const auto ticks = game.Events("countdown");
    ASSERT_GE(ticks.size(), 8u);
    // Four ticks make a round: i / 4 is the round and i % 4 the tick. For i = 5 that is the second
    // round's "2", due at t0 + 10.6 + 3.3 + 1 = t0 + 14.9.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(ticks[i]["text"], std::to_string(3 - static_cast<int>(i % 4)));
        const double expected = t0 + 10.6 * static_cast<double>(i / 4) + 3.3 + static_cast<double>(i % 4);
        EXPECT_NEAR(ticks[i]["t"].get<double>(), expected, 1.5 * kFrame);
    }

    const auto dealt = game.Events("pictures_dealt");
    const auto fell = game.Events("platforms_fell");
    const auto rose = game.Events("platforms_rose");
    ASSERT_GE(dealt.size(), 2u);
    ASSERT_GE(fell.size(), 2u);
    ASSERT_GE(rose.size(), 1u);
    for (size_t r = 0; r < 2; ++r) {
        const json& platforms = dealt[r]["platforms"];
        ASSERT_EQ(platforms.size(), 4u);
        std::set<int> targets;
        for (const json& p : platforms)
            if (p["target"].get<bool>()) targets.insert(p["index"].get<int>());
        EXPECT_GE(targets.size(), 2u);
        std::set<int> released(fell[r]["indices"].begin(), fell[r]["indices"].end());
        // Whatever is not a target falls, and the board has nine platforms: two targets mean seven
        // released. The set counts a platform once even if the deal lists it twice.
        EXPECT_EQ(released.size() + targets.size(), 9u);
        // Tick r * 4 + 3 is the round's "0"; the fall comes one second after it.
        EXPECT_NEAR(fell[r]["t"].get<double>(), ticks[r * 4 + 3]["t"].get<double>() + 1.0, 1.5 * kFrame);
    }
    EXPECT_EQ(rose[0]["indices"], fell[0]["indices"]);
    EXPECT_NEAR(rose[0]["t"].get<double>(), starts[1]["t"].get<double>(), 1.5 * kFrame);
}

TEST(LevelFlow, ReleasedPlatformsDropIntoTheWaterAndComeBack) {
    HeadlessGame game;
    ASSERT_TRUE(game.WaitForStart());
    // 7.3 is the 3.3 s before the first tick, the three seconds from "3" to "0" and the last
    // second before the fall.
    game.Run(7.3 + 2.0);  // two seconds after the first fall
    const auto fell = game.Events("platforms_fell");
    ASSERT_EQ(fell.size(), 1u);
    // The indices in the trace are positions in this list.
    const auto& layout = game.manager().currentBoardCtrl->GetBoard();
    for (const json& index : fell[0]["indices"]) {
        const game::Platform& p = *layout[index.get<size_t>()];
        EXPECT_LT(p.transform().localPosition().y, p.startLocalPos.y - 2.0f) << index;
    }
    // The three runs of the clock add up to 11.8 s, which is 1.2 s into the second round and well
    // before its own fall at 17.9 s. The check covers the platforms that stayed up as well.
    game.Run(3.3 - 2.0 + 1.2);  // the next round's rise is over
    for (const auto& p : layout) EXPECT_NEAR(p->transform().localPosition().y, p->startLocalPos.y, 1e-3f);
}

TEST(LevelFlow, WithTheCharactersLevelOneHasEightBotsAndFallsEndTheLevels) {
    HeadlessGame game(RunOptions{.characters = true, .levels = 2});
    game.Run(120.0);
    const auto prepared = game.Events("level_prepared");
    ASSERT_GE(prepared.size(), 1u);
    EXPECT_EQ(prepared[0]["level"], 1);
    EXPECT_EQ(prepared[0]["theme"], "Default");
    EXPECT_EQ(prepared[0]["layout"], 3);
    EXPECT_EQ(prepared[0]["bots"], 8);
    // Every end of a level comes from a fall the characters reported themselves.
    EXPECT_TRUE(game.session().Finished());
    int ends = 0;
    // The trace is in order, so the last fall seen before a level's end is the one that caused it:
    // the player's for a loss, a bot's for a win.
    std::string lastFall;
    for (const json& e : game.Events()) {
        if (e["event"] == "character_fell") lastFall = e["role"];
        if (e["event"] == "level_failed") {
            ++ends;
            EXPECT_EQ(lastFall, "Player");
        }
        if (e["event"] == "level_completed") {
            ++ends;
            EXPECT_EQ(lastFall, "Enemy");
        }
    }
    EXPECT_EQ(ends, 2);
}

// Compares the complete event lists, times included, so anything not driven by the seed, such as
// the wall clock or state left by the first game, breaks the equality. The inner blocks destroy
// the first game before the second is built, and the size check keeps two nearly empty traces from
// passing as equal.
TEST(LevelFlow, SameSeedSameGame) {
    std::vector<json> first, second;
    {
        HeadlessGame game(RunOptions{.seed = 9, .characters = true});
        game.Run(20.0);
        first = game.Events();
    }
    {
        HeadlessGame game(RunOptions{.seed = 9, .characters = true});
        game.Run(20.0);
        second = game.Events();
    }
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first, second);
}

// Falls end levels, and the level-end screen moves the run on when the built-in player taps it: continue
// after a loss prepares the same level, the reward after a win the next one.
TEST(LevelFlow, FallsEndLevelsAndTheLevelEndScreenMovesTheRunOn) {
    HeadlessGame game(RunOptions{.levels = 3});
    engine::GameObject& body = game.app().world().CreateObject("Body In The Water");
    ReportedFall player(body, game::RoleType::Player), bot(body, game::RoleType::Enemy), other(body, game::RoleType::Other);
    // Builds the condition for RunUntil. The count is captured by value because the inner lambda
    // is used after the outer call has returned.
    const auto prepared = [&game](size_t count) {
        return [&game, count] { return game.Events("level_prepared").size() >= count; };
    };

    ASSERT_TRUE(game.WaitForStart());
    game.Run(5.0);
    game.manager().OnCharacterFall(other);  // no role: ignored
    EXPECT_EQ(game.manager().gameState, game::GameState::Idle);
    game.manager().OnCharacterFall(player);  // a loss: the same level again
    game.manager().OnCharacterFall(player);  // the same fall reported again (body and ragdoll): traced once
    EXPECT_EQ(game.manager().gameState, game::GameState::RoundOver);
    const size_t ticks = game.Events("countdown").size();
    game.Run(0.3);
    EXPECT_EQ(game.Events("countdown").size(), ticks);  // the rounds stopped at once
    ASSERT_TRUE(game.RunUntil(prepared(2), 3.0));
    EXPECT_EQ(game.Events("level_prepared")[1]["level"], 1);
    EXPECT_EQ(game::PlayerData::Get().Level, 1);

    ASSERT_TRUE(game.WaitForStart());
    game.Run(4.0);
    game.manager().OnCharacterFall(bot);  // no bots left: the level is won
    game.manager().OnCharacterFall(bot);
    ASSERT_TRUE(game.RunUntil(prepared(3), 10.0));
    EXPECT_EQ(game.Events("level_prepared")[2]["level"], 2);
    EXPECT_EQ(game::PlayerData::Get().Level, 2);
    // One loss and one win so far: only the win moved this and the level.
    EXPECT_EQ(game::PlayerData::Get().cellProgess, 1);
    EXPECT_FALSE(game.session().Finished());

    ASSERT_TRUE(game.WaitForStart());
    game.Run(2.0);
    game.manager().OnCharacterFall(player);
    EXPECT_TRUE(game.RunUntil([&game] { return game.session().Finished(); }, 3.0));
    // Losses count as well as wins: two lost and one won make the three levels of the run.
    EXPECT_EQ(game.session().LevelsEnded(), 3);

    // Six falls were reported, but three are traced: the one without a role and the two repeats
    // must leave no entry.
    std::vector<std::string> ends;
    for (const json& e : game.Events())
        if (e["event"] == "level_completed" || e["event"] == "level_failed" || e["event"] == "character_fell")
            ends.push_back(e["event"].get<std::string>() + (e.contains("role") ? " " + e["role"].get<std::string>() : ""));
    EXPECT_EQ(ends, (std::vector<std::string>{"character_fell Player", "level_failed", "character_fell Enemy",
                                              "level_completed", "character_fell Player", "level_failed"}));
}

TEST(LevelFlow, LevelFlagSetsTheSavedLevelForThisRunOnly) {
    HeadlessGame game(RunOptions{.level = 6});
    game.Run(0.5);
    const auto prepared = game.Events("level_prepared");
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0]["level"], 6);
    EXPECT_EQ(prepared[0]["theme"], "Meadow");
    EXPECT_EQ(game::PlayerData::Get().Level, 6);
    // Saved with the record's next save, like any change.
    engine::Prefs stored;
    // A second store opened on the same folder shows what is on disk. The missing key proves that
    // the flag has so far changed the record in memory only.
    ASSERT_TRUE(stored.Open(game.folder()));
    EXPECT_FALSE(stored.HasKey("PlayerData"));
    game::PlayerData::Get().FlushData();
    // Opened again to read what the flush wrote. The record is stored as JSON text inside a
    // string, hence the search for the raw field.
    ASSERT_TRUE(stored.Open(game.folder()));
    EXPECT_NE(stored.GetString("PlayerData").find("\"Level\":6"), std::string::npos);
}

TEST(LevelFlow, FirstRoundOnAFreshStoreHoldsUntilTheTutorialIsReleased) {
    HeadlessGame game(RunOptions{.guidesShown = false});
    // Without the hold the deal would have come by now, as the first countdown tick is normally
    // due at 3.3 s.
    game.Run(6.0);
    EXPECT_EQ(game.Events("round_start").size(), 1u);
    EXPECT_TRUE(game.Events("pictures_dealt").empty());
    EXPECT_EQ(engine::Prefs::Instance().GetInt(game::GuideManagerPanle::kGuideRunKey), 1);

    // What the player's joystick handler does on every move report.
    game::GuideManagerPanle& guide = *game::GuideManagerPanle::instance;
    guide.ContinueGame();
    game.Run(0.5);
    ASSERT_EQ(game.Events("pictures_dealt").size(), 1u);
    EXPECT_EQ(game.Events("pictures_dealt")[0]["platforms"].size(), 5u);  // one reserved for the target

    game.Run(3.2);  // the reveal holds for the target hint
    ASSERT_EQ(game.Events("target_revealed").size(), 1u);
    EXPECT_EQ(engine::Prefs::Instance().GetInt(game::GuideManagerPanle::kGuidePosHintKey), 1);
    game.Run(2.0);
    EXPECT_TRUE(game.Events("countdown").empty());
    // The tutorial holds twice, before the deal and at the reveal, and each hold needs its own
    // ContinueGame; the first tick follows at once.
    guide.ContinueGame();
    game.Run(0.2);
    EXPECT_EQ(game.Events("countdown").size(), 1u);

    // The next round holds no more.
    game.Run(4.0 + 3.3 + 0.4);
    ASSERT_EQ(game.Events("round_start").size(), 2u);
    EXPECT_EQ(game.Events("pictures_dealt").size(), 2u);
}

}  // namespace
