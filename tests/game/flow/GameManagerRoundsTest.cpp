// The round sequence, measured through the trace: the 10.6 s round, the deal, the reveal, the countdown,
// the fall and the rise; fall reports that end the level; the first-time tutorial holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameManagerFixture.h"

namespace {

using flow_test::FlowWorld;
using flow_test::SceneOptions;
using flow_test::StandInCharacter;
using flow_test::TraceCapture;
using game::GameState;
using nlohmann::json;

// One and a half frames at 60 per second, 0.025 s. A timed step can only happen on a frame, so it
// may come up to one frame after its due time; the other half leaves room for rounding.
constexpr double kFrameTolerance = 1.5 / 60.0;

// Shared base of the round tests: it records the trace while a world runs. Derived fixtures pass
// other scene options, and the default argument lets plain tests use the fixture as it is.
class RoundsTest : public ::testing::Test {
protected:
    explicit RoundsTest(SceneOptions options = {}) : scene(options) {}
    // Prepares level 1 and starts play; returns the game time play started at.
    double Start() {
        // The first frame prepares the level, so it has to come before play starts. The time
        // returned is the zero point for the due times in the tests.
        scene.FirstFrame();
        scene.manager->StartGame();
        return engine::Time::timeAsDouble();
    }
    // Declared before the scene, so it is constructed first and destroyed last, and events traced
    // while the scene is being built or torn down still find it.
    TraceCapture trace;
    FlowWorld scene;
};

// Due times from the start of a round: deal at 0.3 s, reveal and "3" at 3.3 s, "0" at 6.3 s, fall
// at 7.3 s, next round at 10.6 s.
TEST_F(RoundsTest, ARoundLastsTenPointSixSecondsInItsTimedSteps) {
    const double t0 = Start();
    // Long enough for the third start, which is due at 2 x 10.6 = 21.2 s, and for two full
    // countdowns.
    scene.Seconds(22.0);

    const auto starts = trace.Events("round_start");
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(starts[i]["round"], static_cast<int>(i) + 1);
        EXPECT_NEAR(starts[i]["t"].get<double>(), t0 + 10.6 * static_cast<double>(i), kFrameTolerance);
    }

    const auto dealt = trace.Events("pictures_dealt");
    ASSERT_GE(dealt.size(), 2u);
    EXPECT_NEAR(dealt[0]["t"].get<double>(), t0 + 0.3, kFrameTolerance);
    const auto revealed = trace.Events("target_revealed");
    ASSERT_GE(revealed.size(), 2u);
    EXPECT_NEAR(revealed[0]["t"].get<double>(), t0 + 3.3, kFrameTolerance);
    // The picture shown at the reveal must be the target already chosen at the deal, not a new
    // choice.
    EXPECT_EQ(revealed[0]["picture"], dealt[0]["target"]);

    const auto countdown = trace.Events("countdown");
    // Two rounds of four texts each; the loop below compares entry i with entry i + 4 of the
    // second round.
    ASSERT_GE(countdown.size(), 8u);
    const std::vector<std::string> texts = {"3", "2", "1", "0"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(countdown[i]["text"], texts[i]);
        EXPECT_NEAR(countdown[i]["t"].get<double>(), t0 + 3.3 + static_cast<double>(i), kFrameTolerance);
        EXPECT_EQ(countdown[i + 4]["text"], texts[i]);
    }
    const auto fell = trace.Events("platforms_fell");
    ASSERT_GE(fell.size(), 2u);
    // The text "0" stays up for a full second before the platforms go: 6.3 + 1.0 = 7.3 s.
    EXPECT_NEAR(fell[0]["t"].get<double>(), countdown[3]["t"].get<double>() + 1.0, kFrameTolerance);

    // The second round raises exactly the platforms that fell; the first raises nothing.
    const auto rose = trace.Events("platforms_rose");
    ASSERT_GE(rose.size(), 1u);
    EXPECT_NEAR(rose[0]["t"].get<double>(), starts[1]["t"].get<double>(), kFrameTolerance);
    EXPECT_EQ(rose[0]["indices"], fell[0]["indices"]);
}

TEST_F(RoundsTest, FourPicturesWithAtLeastTwoTargetsAndTheRestFalls) {
    Start();
    // Just past the deal at 0.3 s, so exactly one deal has been traced.
    scene.Seconds(0.4);
    const auto dealt = trace.Events("pictures_dealt");
    ASSERT_EQ(dealt.size(), 1u);
    const json& platforms = dealt[0]["platforms"];
    ASSERT_EQ(platforms.size(), 4u);
    std::set<int> targets;
    const std::vector<engine::SpriteRef>& set = scene.manager->currentLevelConfig->matchSpriteMax;
    for (const json& p : platforms) {
        const std::string picture = p["picture"];
        EXPECT_TRUE(std::any_of(set.begin(), set.end(), [&](engine::SpriteRef s) { return s->name == picture; })) << picture;
        // The flag must agree with the picture in both directions: a target shows the target
        // picture, and a platform showing that picture is a target.
        EXPECT_EQ(p["target"].get<bool>(), picture == dealt[0]["target"]);
        if (p["target"].get<bool>()) targets.insert(p["index"].get<int>());
    }
    EXPECT_GE(targets.size(), 2u);
    // The billboard already holds the target picture at the deal, but the image stays switched off
    // so that the answer is not given away before the reveal.
    EXPECT_EQ(scene.manager->currentBillboardCtrl->m_Image->sprite, dealt[0]["target"]);
    EXPECT_FALSE(scene.manager->currentBillboardCtrl->m_Image->gameObject().activeSelf());

    scene.Seconds(7.0);  // past the fall at 7.3 s
    const auto fell = trace.Events("platforms_fell");
    ASSERT_EQ(fell.size(), 1u);
    std::set<int> released(fell[0]["indices"].begin(), fell[0]["indices"].end());
    // Every platform that is not a target falls, including those that were dealt no picture. On
    // the 9 platforms of level 1, two targets leave seven to fall.
    EXPECT_EQ(released.size(), 9 - targets.size());
    for (int t : targets) EXPECT_FALSE(released.count(t));
    const auto& layout = scene.manager->currentBoardCtrl->GetBoard();
    // A falling platform is handed over to physics, so its body is no longer kinematic; the
    // targets keep theirs kinematic and stay put.
    for (int i : released) EXPECT_FALSE(layout[static_cast<size_t>(i)]->m_Rigidbody->isKinematic());
    for (int i : targets) EXPECT_TRUE(layout[static_cast<size_t>(i)]->m_Rigidbody->isKinematic());

    // In the frame the next round starts, the fallen platforms stand one unit below their places.
    for (int frame = 0; frame < 400 && trace.Events("round_start").size() < 2; ++frame) scene.world.Frame(FlowWorld::kFrame);
    // The loop above stops on the very frame of the second start. This assert catches the case
    // where it ran through its 400 frames without seeing one.
    ASSERT_EQ(trace.Events("round_start").size(), 2u);
    for (int i : released) {
        const game::Platform& p = *layout[static_cast<size_t>(i)];
        // The rise starts in this same frame, so the height may already be a little above one unit
        // down. That is why the tolerance is wider than in the final check.
        EXPECT_NEAR(p.transform().localPosition().y, p.startLocalPos.y - 1.0f, 0.04f) << i;
    }
    // After 1.1 s the rise is over and every platform, fallen or kept, is back at its starting
    // height.
    scene.Seconds(1.1);
    for (const auto& p : layout) EXPECT_NEAR(p->transform().localPosition().y, p->startLocalPos.y, 1e-3f);
}

// The first report comes from a character without a role, the second from one with a role but
// before StartGame. Neither may change the state or leave an event in the trace.
TEST_F(RoundsTest, FallReportsBeforePlayOrOfNoRoleAreIgnored) {
    scene.FirstFrame();
    scene.player->skin = nullptr;  // no role yet
    scene.Fall(*scene.player);
    StandInCharacter& player = *scene.player;
    // Gives the player its skin back, so that the second report can only be ignored because play
    // has not started.
    player.skin = player.gameObject().GetComponentInChildren<flow_test::StandInSkin>();
    ASSERT_EQ(player.SkinRoleType(), game::RoleType::Player);
    scene.Fall(player);  // no round sequence started yet
    EXPECT_EQ(scene.manager->gameState, GameState::Idle);
    EXPECT_TRUE(trace.Events("character_fell").empty());
}

class RoundsWithBotsTest : public RoundsTest {
protected:
    RoundsWithBotsTest() : RoundsTest(SceneOptions{.withBots = true}) {}
};

// The player's fall ends the level in the same call. The bots are stopped, and nothing of the
// round sequence may happen afterwards.
TEST_F(RoundsWithBotsTest, PlayerFallFailsTheLevelAtOnce) {
    Start();
    scene.Seconds(4.0);  // in the countdown
    // At 4.0 s the countdown has begun but is not finished. The number of texts so far is kept to
    // show later that no more were added.
    const size_t ticks = trace.Events("countdown").size();
    scene.Fall(*scene.player);
    EXPECT_EQ(scene.manager->gameState, GameState::RoundOver);
    EXPECT_EQ(scene.player->Count("FallToWater"), 1);
    for (auto* bot : scene.Bots()) {
        EXPECT_EQ(bot->Count("GameOverStop"), 1);
        EXPECT_EQ(bot->Count("StopMoving"), 1);
    }
    // Runs to 19 s, past the fall due at 7.3 s and the next round due at 10.6 s, so their absence
    // shows that the sequence really stopped.
    scene.Seconds(15.0);
    EXPECT_EQ(trace.Events("countdown").size(), ticks);
    EXPECT_TRUE(trace.Events("platforms_fell").empty());
    EXPECT_EQ(trace.Events("round_start").size(), 1u);
    EXPECT_EQ(trace.Events("level_failed").size(), 1u);
    EXPECT_TRUE(trace.Events("level_completed").empty());
    const auto fell = trace.Events("character_fell");
    ASSERT_EQ(fell.size(), 1u);
    EXPECT_EQ(fell[0]["role"], "Player");
}

// Bots are removed from the game one by one as they fall, and the level is won only when the last
// one is gone.
TEST_F(RoundsWithBotsTest, TheLastBotFallingMidCountdownCompletesTheLevel) {
    Start();
    scene.Seconds(1.0);
    // Bots were shown and set roaming at the deal.
    for (auto* bot : scene.Bots()) {
        EXPECT_TRUE(bot->gameObject().activeSelf());
        EXPECT_EQ(bot->Count("StartEnemyAI"), 1);
    }
    scene.Seconds(3.5);  // the countdown is running
    // The bots are gathered once up front, because each report shrinks the manager's own list
    // while the test still needs the fallen ones.
    auto bots = scene.Bots();
    for (size_t i = 0; i + 1 < bots.size(); ++i) scene.Fall(*bots[i]);
    // The state is still Idle although play is running: it does not change at StartGame, only when
    // the level ends.
    EXPECT_EQ(scene.manager->gameState, GameState::Idle);
    EXPECT_EQ(scene.manager->currentEnemy.size(), 1u);
    // The report comes from a bot that has already been taken out. If it were counted again, the
    // level would be won with a bot still standing.
    scene.Fall(*bots[0]);  // a repeated report changes nothing
    EXPECT_EQ(scene.manager->currentEnemy.size(), 1u);
    const size_t ticks = trace.Events("countdown").size();

    scene.Fall(*bots.back());
    EXPECT_EQ(scene.manager->gameState, GameState::RoundOver);
    EXPECT_TRUE(scene.manager->currentEnemy.empty());
    EXPECT_EQ(bots.back()->Count("FallToWater"), 1);
    EXPECT_EQ(scene.player->Count("PlayDanceAnimation"), 1);
    // Runs to 14.5 s, past the due times of the fall and of the second round.
    scene.Seconds(10.0);
    EXPECT_EQ(trace.Events("countdown").size(), ticks);
    EXPECT_TRUE(trace.Events("platforms_fell").empty());
    EXPECT_EQ(trace.Events("level_completed").size(), 1u);

    // The player falling afterwards only replays its sound: the level stays won.
    scene.Fall(*scene.player);
    EXPECT_EQ(trace.Events("level_failed").size(), 0u);
    EXPECT_EQ(trace.Events("level_completed").size(), 1u);
}

TEST_F(RoundsWithBotsTest, BotsHeadForTheTargetAtTheRevealAndStopAtTheFall) {
    Start();
    // Just past the reveal at 3.3 s, so both the mode set at the deal and the one set at the
    // reveal have been recorded.
    scene.Seconds(3.4);
    StandInCharacter& bot = *scene.Bots()[0];
    EXPECT_EQ(bot.Count("Mode 0"), 1);  // Random at the deal
    EXPECT_EQ(bot.Count("Mode 2"), 1);  // TargetStay at the reveal
    EXPECT_EQ(bot.Count("PreStopEnemyAI"), 1);
    EXPECT_EQ(bot.Count("StopEnemyAI"), 0);
    // Brings the time to 7.4 s, just past the fall. Until then the bots have only had the earlier
    // PreStopEnemyAI call.
    scene.Seconds(4.0);
    EXPECT_EQ(bot.Count("StopEnemyAI"), 1);
}

class TutorialTest : public RoundsTest {
protected:
    TutorialTest() : RoundsTest(SceneOptions{.guidesAlreadyShown = false}) {}
};

// The first round is held twice, before the deal and again at the reveal, and each hold lasts
// until ContinueGame is called. The times of the round move back by as long as the holds take.
TEST_F(TutorialTest, FirstRoundHoldsForBothHintsAndLaterRoundsDoNot) {
    Start();
    EXPECT_TRUE(scene.manager->inGuiding);
    EXPECT_TRUE(scene.guide->guideRun->gameObject().activeSelf());
    // Without the hold the deal would have come at 0.3 s.
    scene.Seconds(5.0);
    EXPECT_TRUE(trace.Events("pictures_dealt").empty());  // held by the run hint

    scene.guide->ContinueGame();  // the joystick moved
    const double released = engine::Time::timeAsDouble();
    scene.Seconds(0.5);
    const auto dealt = trace.Events("pictures_dealt");
    ASSERT_EQ(dealt.size(), 1u);
    // The deal follows 0.3 s after the release, not after the start. The tolerance is wider than
    // elsewhere, as the release has to be noticed on a frame first.
    EXPECT_NEAR(dealt[0]["t"].get<double>(), released + 0.3, 0.06);
    // Platform 1 is reserved for the target besides the four dealt names.
    const json& platforms = dealt[0]["platforms"];
    EXPECT_EQ(platforms.size(), 5u);
    EXPECT_TRUE(std::any_of(platforms.begin(), platforms.end(), [](const json& p) { return p["index"] == 1 && p["target"] == true; }));

    // Brings the time to 3.5 s after the release, just past the reveal due at 3.3 s.
    scene.Seconds(3.0);  // the reveal: the target hint holds
    ASSERT_EQ(trace.Events("target_revealed").size(), 1u);
    EXPECT_TRUE(scene.guide->guidePosHint->gameObject().activeSelf());
    // The hold sits between the reveal and the first countdown text, which would otherwise come
    // together.
    scene.Seconds(2.0);
    EXPECT_TRUE(trace.Events("countdown").empty());
    scene.guide->ContinueGame();
    scene.Seconds(0.1);
    EXPECT_EQ(trace.Events("countdown").size(), 1u);

    // Round two: no hint, no hold, no reserved platform.
    scene.Seconds(8.0);
    // From the first countdown text to the next round takes 10.6 - 3.3 = 7.3 s, so 8.1 s after the
    // release round two is under way.
    ASSERT_EQ(trace.Events("round_start").size(), 2u);
    EXPECT_FALSE(scene.manager->inGuiding);
    scene.Seconds(0.4);
    EXPECT_EQ(trace.Events("pictures_dealt").back()["platforms"].size(), 4u);
}

// In test mode the pictures are dealt once and the sequence goes no further. The 30 s would
// otherwise be enough for three round starts.
TEST_F(RoundsTest, TestModeRunPhaseNeverReveals) {
    // Switched on before the first frame, so that both preparation and play see it.
    scene.manager->test = true;
    Start();
    scene.Seconds(30.0);
    EXPECT_EQ(trace.Events("pictures_dealt").size(), 1u);
    EXPECT_TRUE(trace.Events("target_revealed").empty());
}

}  // namespace
