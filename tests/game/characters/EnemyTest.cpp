// Bots: the kick cooldown's strict second, the aim by mode (nearest target, earliest of equals, any
// platform without targets), the square arrival window, the start delay, the kick as a limp flight and
// the get-up 2 s later or at once on water, the fall test below -3.5, and the stops of the round.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/core/Time.h"
#include "game/characters/TriggerEvent.h"
#include "tests/support/ScriptedDraws.h"

namespace characters_test {
namespace {

using game::Enemy;
using game::EnemyAIMode;

// Scripted draws for the aim: a platform index, then a scatter value.
using testing_support::ScriptedDraws;

engine::Collision ContactWith(engine::GameObject& other) {
    engine::Collision collision;
    collision.gameObject = other;
    return collision;
}

TEST(EnemyTest, AKickIsAllowedOnlyMoreThanOneSecondAfterTheLast) {
    CharacterWorld w;
    w.AddFloor(1);
    Enemy& bot = w.AddBot({0, 0.3f, 0});
    game::Player& player = w.AddPlayer({3, 0.3f, 0});
    w.world.Advance(8, 0.125f);  // game time 1.0, exactly
    bot.Kick(player.rigidbodyTarget(), 1);
    EXPECT_FLOAT_EQ(bot.lastKickTime, 1.0f);
    w.world.Advance(8, 0.125f);
    EXPECT_FALSE(bot.CanKick()) << "at exactly one second";
    w.world.Frame(0.01f);
    EXPECT_TRUE(bot.CanKick()) << "at 1.01 s";
}

TEST(EnemyTest, ADressedBotStandsOnAnAimWithItsLightRagdollAndTheKickRelay) {
    CharacterWorld w;
    w.AddFloor(3);
    Enemy& bot = w.AddBot({0, 0.3f, 0});
    const engine::Rigidbody& body = bot.rigidbodyTarget();
    EXPECT_FALSE(bot.inFalling);
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(body.useGravity());
    EXPECT_EQ(body.gameObject().layer(), 6);
    EXPECT_TRUE(bot.skin->getCollider()->enabled());
    // Dressed while hidden, every body of its ragdoll still weighs half a kilogram.
    for (const engine::Muscle& muscle : bot.skin->puppet->muscles())
        EXPECT_FLOAT_EQ(muscle.rigidbody->mass(), 0.5f);
    EXPECT_TRUE(bot.skin->getKickBody()->GetComponent<game::TriggerEvent>());
    // Placed on its first aim, at its own height.
    EXPECT_FLOAT_EQ(bot.transform().position().x, bot.aimPos.x);
    EXPECT_FLOAT_EQ(bot.transform().position().z, bot.aimPos.z);
    EXPECT_FLOAT_EQ(bot.transform().position().y, 0.3f);
}

TEST(EnemyTest, TargetStayAimsAtTheNearestTargetAndTheEarlierOfEquals) {
    CharacterWorld w;
    game::Platform& ahead = w.AddPlatform({0, 0, 3});
    game::Platform& centre = w.AddPlatform({0, 0, 0});
    game::Platform& behind = w.AddPlatform({0, 0, -3});
    game::Platform& far = w.AddPlatform({0, 0, 9});
    Enemy& bot = w.AddBot({0, 0.3f, 0});
    bot.rigidbodyTarget().SetPosition({0, 0.25f, 0});
    ahead.IsTarget = behind.IsTarget = far.IsTarget = true;
    bot.enemyAIMode = EnemyAIMode::TargetStay;

    bot.SetMovePos({ahead, centre, behind, far});
    EXPECT_FLOAT_EQ(bot.GetEndPos(false).z, 3);
    bot.SetMovePos({far, behind, centre, ahead});
    EXPECT_FLOAT_EQ(bot.GetEndPos(false).z, -3);

    // Nearer wins over earlier.
    bot.rigidbodyTarget().SetPosition({0, 0.25f, 5});
    EXPECT_FLOAT_EQ(bot.GetEndPos(false).z, 3);
}

TEST(EnemyTest, WithoutATargetTheTargetModesTakeAnyPlatformAndScatterAlongX) {
    CharacterWorld w;
    std::vector<engine::Ref<game::Platform>> list;
    for (int i = 0; i < 4; ++i) list.emplace_back(w.AddPlatform({2.4f * i, 0, 0}));
    Enemy& bot = w.AddBot({0, 0.3f, 0});
    bot.SetMovePos(list);
    for (const EnemyAIMode mode :
         {EnemyAIMode::TargetStay, EnemyAIMode::KeepTargetMove, EnemyAIMode::Random}) {
        bot.enemyAIMode = mode;
        // Platform 2; then a scatter draw of 0 in [0, 1], below 0.9, which shifts x by the range's low end.
        const ScriptedDraws draws({2, 0, 0});
        const engine::Vec3 aim = bot.GetEndPos(false);
        EXPECT_FLOAT_EQ(aim.x, 4.8f - 1.75f) << static_cast<int>(mode);
        EXPECT_FLOAT_EQ(aim.z, 0);
    }
}

struct ArrivalCase {
    float dx, dz;
    bool arrives;
};

TEST(EnemyTest, ArrivalIsASquareWindowOfZeroPointEight) {
    const ArrivalCase cases[] = {
        {0.79f, 0.79f, true}, {-0.79f, -0.79f, true}, {0.8f, 0, false}, {0, -0.8f, false}};
    for (const ArrivalCase& c : cases) {
        CharacterWorld w;
        w.AddFloor(1);
        Enemy& bot = w.AddBot({0, 0.3f, 0});
        // Held still at the origin, so that the distances are exactly the ones written.
        bot.rigidbodyTarget().SetKinematic(true);
        bot.rigidbodyTarget().SetPosition({0, 0.25f, 0});
        bot.speed = 0;
        bot.preStopMoving = true;
        bot.stopMoving = false;
        bot.aimPos = {c.dx, 0, c.dz};
        w.Frames(1);
        EXPECT_EQ(bot.stopMoving, c.arrives) << c.dx << ", " << c.dz;
    }
}

TEST(EnemyTest, ARoamingBotChoosesANewAimOnEachArrival) {
    CharacterWorld w;
    w.AddFloor(5);
    // Aims on the inner platforms only: the scatter along x never leads off the floor.
    std::vector<engine::Ref<game::Platform>> inner;
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 4; ++c) inner.push_back(w.platforms[static_cast<size_t>(r * 5 + c)]);
    Enemy& bot = w.AddBot({0, 0.3f, 0});
    bot.SetMovePos(inner);
    LogLines log;
    bot.StartEnemyAI();
    w.Seconds(1.4);
    EXPECT_TRUE(bot.stopMoving) << "bots set off 1.5 s after the start";
    w.Seconds(0.2);
    EXPECT_FALSE(bot.stopMoving);
    EXPECT_TRUE(bot.IsRunning);
    w.Seconds(12);
    EXPECT_GE(log.Count("---------new move "), 2);
    EXPECT_FALSE(bot.stopMoving);
    EXPECT_GT(bot.rigidbodyTarget().position().y, 0) << "it roams over the platforms";
}

// A big floor, so that the flight of a kick ends on it: its platforms touch, so that where a tumbling
// limp ragdoll comes down never hangs on a few centimetres either side of a gap.
class KickedBot : public ::testing::Test {
protected:
    void SetUp() override {
        for (int r = -5; r <= 5; ++r)
            for (int c = -5; c <= 5; ++c)
                w.AddPlatform({2.1f * static_cast<float>(c), 0, 2.1f * static_cast<float>(r)});
        player = &w.AddPlayer({-1.2f, 0.3f, 0});
        bot = &w.AddBot({0, 0.3f, 0});
        bot->transform().SetPosition({0, 0.3f, 0});
        w.Seconds(0.7);
        start = bot->skin->getKickBody()->position();
    }
    void Kick() { bot->Kick(player->rigidbodyTarget(), 1); }
    float Pin() const { return bot->skin->puppet->pinWeight; }

    CharacterWorld w;
    game::Player* player = nullptr;
    Enemy* bot = nullptr;
    engine::Vec3 start;
};

TEST_F(KickedBot, GoesLimpFliesOffAndGetsUpTwoSecondsLater) {
    TraceFile trace;
    bot->stopMoving = false;
    bot->StartMoving();
    EXPECT_FALSE(bot->skin->PuppetAwake()) << "a pinned ragdoll rests";
    const engine::Vec3 chest = bot->skin->Renderers()[0]->bone("Chest")->position();
    Kick();
    w.Seconds(0.05);
    EXPECT_TRUE(bot->skin->PuppetAwake());
    EXPECT_LT(engine::Distance(bot->skin->getKickBody()->position(), chest), 1.0f)
        << "it woke where the model stood";
    EXPECT_FLOAT_EQ(Pin(), 0);
    EXPECT_FLOAT_EQ(bot->skin->puppet->muscleWeight, 0);
    EXPECT_EQ(bot->skin->getRigidbody()->gameObject().layer(), 8);
    EXPECT_TRUE(bot->stopMoving);
    EXPECT_FALSE(bot->IsRunning);

    w.Seconds(0.6);
    const engine::Vec3 flying = bot->skin->getKickBody()->position();
    EXPECT_GT(flying.y, start.y + 2) << "the kick throws it up";
    EXPECT_GT(flying.x, start.x + 1.5f) << "away from the kicker";
    w.Seconds(1.2);  // 1.85 s after the kick
    EXPECT_FLOAT_EQ(Pin(), 0) << "still limp";
    w.Seconds(0.4);
    EXPECT_GT(Pin(), 0) << "getting up";
    w.Seconds(1.2);
    EXPECT_FLOAT_EQ(Pin(), 1);
    EXPECT_FALSE(bot->skin->PuppetAwake()) << "pinned again, it rests";
    EXPECT_EQ(bot->skin->getRigidbody()->gameObject().layer(), 6);
    EXPECT_FALSE(bot->stopMoving);
    EXPECT_TRUE(bot->IsRunning);
    const auto gotUp = trace.Events("got_up");
    ASSERT_EQ(gotUp.size(), 1u);
    EXPECT_EQ(gotUp[0]["bot"], 0);
}

TEST_F(KickedBot, TouchingTheWaterGetsItUpAtOnceAndTheDelayNeverFires) {
    LogLines log;
    engine::GameObject& water = w.world.CreateObject("Water");
    water.SetLayer(4);
    Kick();
    w.Seconds(0.5);
    bot->OnCollisionKickEnter(ContactWith(water));
    EXPECT_EQ(log.Count("-------OnRoleGetUp----------- inFalling False"), 1);
    w.Seconds(1.0);
    EXPECT_FLOAT_EQ(Pin(), 1) << "up 0.1 s + 0.8 s after the contact";
    w.Seconds(2.0);
    EXPECT_EQ(log.Count("-------OnRoleGetUp"), 1) << "the 2 s delay was cancelled";

    // Any other layer is only the character's own contact check.
    Kick();
    w.Seconds(0.5);
    engine::GameObject& ground = w.world.CreateObject("Ground");
    bot->OnCollisionKickEnter(ContactWith(ground));
    EXPECT_EQ(log.Count("-------OnRoleGetUp"), 1);
}

TEST_F(KickedBot, ChoosingWhenKickedItGetsUpHeadsForTheNearestTargetAndStops) {
    bot->kickForce = 4;
    bot->kickUp = 20;
    game::Platform& target = *w.platforms[60 + 3];  // two rows ahead, three columns right
    target.IsTarget = true;
    bot->enemyAIMode = EnemyAIMode::TargetStay;
    bot->stopMoving = false;
    bot->PreStopEnemyAI();
    Kick();
    w.Seconds(3.2);
    EXPECT_FALSE(bot->stopMoving) << "up again and on its way";
    EXPECT_FLOAT_EQ(bot->aimPos.z, target.transform().position().z);
    w.Seconds(8);
    EXPECT_TRUE(bot->stopMoving);
    const engine::Vec3 at = bot->rigidbodyTarget().transform().position();
    EXPECT_LT(std::abs(at.x - bot->aimPos.x), 0.8f);
    EXPECT_LT(std::abs(at.z - bot->aimPos.z), 0.8f);
}

TEST_F(KickedBot, ABotThatStartedToFallNeverGetsUp) {
    TraceFile trace;
    Kick();
    w.Seconds(2.3);  // the get-up blend is running
    ASSERT_GT(Pin(), 0);
    bot->PreFallToWater();
    const float frozen = Pin();
    w.Seconds(2);
    EXPECT_FLOAT_EQ(Pin(), frozen) << "the blend was killed";
    EXPECT_TRUE(bot->skin->getCollider()->isTrigger());
    EXPECT_TRUE(trace.Events("got_up").empty());
}

TEST_F(KickedBot, ThrownIntoTheFallZoneItIsOutAndFallsLimpTillTheDepthTestReadiesItsFall) {
    TraceFile trace;
    LogLines log;
    Kick();
    w.Seconds(0.3);
    // Its flying ragdoll reaches the water zone: the bot is reported, dropped from the level, removed.
    const float drop = bot->skin->getKickBody()->position().y + 3.0f;
    for (const engine::Muscle& muscle : bot->skin->puppet->muscles())
        muscle.rigidbody->SetPosition(muscle.rigidbody->position() - engine::Vec3{0, drop, 0});
    w.Frames(2);
    EXPECT_FALSE(trace.Events("character_fell").empty());
    EXPECT_FALSE(bot->inFalling) << "the zone lies above the depth of a fall";
    EXPECT_EQ(log.Count("-------PreFallToWater"), 0);
    const engine::Ref<engine::GameObject> object(bot->gameObject());
    w.Seconds(2.0);  // past the get-up delay: off the board, it does not get up
    EXPECT_FLOAT_EQ(Pin(), 0);
    EXPECT_TRUE(bot->inFalling);
    ASSERT_EQ(log.Count("-------PreFallToWater"), 1);
    // Written when the model or the ragdoll's root is at -3.5 or below.
    const std::string line = log.Find("-------PreFallToWater");
    const std::string heights = line.substr(std::string("-------PreFallToWater-------------").size());
    const float model = std::stof(heights), root = std::stof(heights.substr(heights.find("  ") + 2));
    EXPECT_LE(std::min(model, root), -3.5f) << line;
    w.Seconds(1.1);
    EXPECT_TRUE(trace.Events("got_up").empty());
    EXPECT_FALSE(object) << "removed 3 s after the report";
}

TEST_F(KickedBot, BannedFromMovingItStandsUntilKickedThenWalksAgain) {
    bot->testBanmove = true;
    bot->StartEnemyAI();
    w.Seconds(3);
    EXPECT_TRUE(bot->stopMoving);
    EXPECT_FALSE(bot->IsRunning);
    bot->kickForce = 4;
    bot->kickUp = 20;
    Kick();
    w.Seconds(3.2);
    EXPECT_FALSE(bot->stopMoving);
    EXPECT_TRUE(bot->IsRunning);
}

TEST(EnemyTest, SinkingToMinusThreePointFiveReportsTheFallOnce) {
    CharacterWorld w;
    w.AddFloor(3);
    Enemy& bot = w.AddBot({0, 0.3f, 0});
    Enemy& other = w.AddBot({0, 0.3f, 0});
    TraceFile trace;
    LogLines log;
    w.Frames(2);
    bot.rigidbodyTarget().SetPosition({0, -5, 0});  // below the fall zone
    w.Frames(30);
    EXPECT_TRUE(bot.inFalling);
    EXPECT_TRUE(bot.skin->getCollider()->isTrigger());
    EXPECT_EQ(log.Count("-------PreFallToWater-------------"), 1);
    EXPECT_FALSE(trace.Events("character_fell").empty());
    ASSERT_EQ(w.manager->currentEnemy.size(), 1u);
    EXPECT_EQ(w.manager->currentEnemy[0].component(), &other);
}

TEST(EnemyTest, AFallenBotSinksInSightThenIsHiddenAndStillRemovedOnTime) {
    CharacterWorld w;
    w.AddFloor(3);
    Enemy& bot = w.AddBot({0, 0.3f, 0});
    w.Frames(2);
    bot.rigidbodyTarget().SetPosition({0, -4, 0});
    w.Frames(2);
    ASSERT_TRUE(bot.inFalling);
    const engine::Ref<engine::GameObject> object(bot.gameObject());
    EXPECT_TRUE(bot.skin->gameObject().activeSelf()) << "just under the surface it is still seen sinking";
    // Under gravity it passes eight metres down within a second.
    w.Seconds(1);
    ASSERT_TRUE(object);
    EXPECT_FALSE(bot.skin->gameObject().activeSelf()) << "sunk out of sight";
    w.Seconds(2.1);
    EXPECT_FALSE(object) << "removed 3 s after the report, hidden or not";
}

TEST(EnemyTest, TheRoundsStopSparesBotsThatAreOverStoppedOrFalling) {
    CharacterWorld w;
    w.AddFloor(3);
    Enemy& bot = w.AddBot({0, 0.3f, 0});
    LogLines log;
    bot.StartEnemyAI();
    w.Seconds(2);
    ASSERT_FALSE(bot.stopMoving);
    bot.inFalling = true;
    bot.StopEnemyAI();
    EXPECT_FALSE(bot.stopMoving) << "a falling bot is left alone";
    bot.inFalling = false;
    bot.StopEnemyAI();
    EXPECT_TRUE(bot.stopMoving);

    bot.GameOverStop();
    EXPECT_EQ(log.Count("---------GameOverStop----------"), 1);
    bot.StartEnemyAI();
    w.Seconds(2);
    const engine::Vec3 before = bot.rigidbodyTarget().position();
    w.Seconds(1);
    EXPECT_LT(engine::Distance(before, bot.rigidbodyTarget().position()), 0.05f)
        << "game over: it never steers again";
}

}  // namespace
}  // namespace characters_test
