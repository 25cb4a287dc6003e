// The character base and the contact relays: skins are swapped with their contacts rewired, a fall
// zone is reported once per overlap by its exact tag, the run and stand poses draw their variants only
// when they change anything, the puppet pins and releases, and a fallen bot is removed 3 s later.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/TriggerEvent.h"

namespace characters_test {
namespace {

// Counts the raw draws of the shared generator.
class CountingSource : public engine::RandomSource {
public:
    explicit CountingSource(int& draws) : draws_(draws) {}
    uint32_t NextU32() override {
        ++draws_;
        // The value follows the raised count, 12345 on the first draw and 24690 on the second, so
        // successive draws differ; unsigned arithmetic lets it wrap.
        return 12345u * static_cast<uint32_t>(draws_);
    }

private:
    int& draws_;
};

// Swaps a counting source into the shared generator for its own lifetime. The destructor puts the
// former source back while draws still exists, so a test that ends early does not leave the
// counter installed for the next one.
class DrawCounter {
public:
    DrawCounter() : previous_(engine::Random::SetSource(std::make_unique<CountingSource>(draws))) {}
    ~DrawCounter() { engine::Random::SetSource(std::move(previous_)); }
    // Declared ahead of previous_ because members are initialised in that order: the count is
    // already zero when the source that refers to it is installed.
    int draws = 0;

private:
    std::unique_ptr<engine::RandomSource> previous_;
};

engine::GameObject& Ball(CharacterWorld& w, engine::Vec3 at) {
    engine::GameObject& ball = w.world.CreateObject("Ball");
    ball.transform().SetPosition(at);
    ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    return ball;
}

TEST(TriggerEventTest, ARelayPassesEachContactToTheOneHandlerInItsSlot) {
    CharacterWorld w;
    w.AddPlatform({0, 0, 0});
    engine::GameObject& ball = Ball(w, {0, 1, 0});
    game::TriggerEvent& relay = ball.AddComponent<game::TriggerEvent>();
    w.Seconds(1);  // no handler yet: the landing goes nowhere, and nothing breaks

    // The first ball has landed by now, so its contact with the platform is over; this one drops
    // onto it and gives the relay a single new contact.
    engine::GameObject& other = Ball(w, {0, 1.5f, 0});
    int first = 0, second = 0;
    std::string hit;
    relay.OnCollisionEnterEvent = [&](const engine::Collision&) { ++first; };
    // Assigning replaces the function set just before instead of adding to it, which is why first
    // stays 0.
    relay.OnCollisionEnterEvent = [&](const engine::Collision& c) {
        ++second;
        hit = c.gameObject ? c.gameObject->name() : "";
    };
    w.Seconds(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(hit, other.name());

    // A template copy must not call back into the original's owner.
    game::TriggerEvent& copy = *w.world.Instantiate(ball).GetComponent<game::TriggerEvent>();
    EXPECT_FALSE(copy.OnCollisionEnterEvent);
}

TEST(CharacterTest, ReceivingASkinReplacesTheOldOneAndRewiresItsContacts) {
    CharacterWorld w;
    w.AddFloor(1);
    game::Enemy& bot = w.AddBot({0, 0.3f, 0});
    // Tests false once its object is destroyed, so the old skin can be checked after the swap.
    const engine::Ref<engine::GameObject> oldSkin(bot.skin->gameObject());
    engine::GameObject& fresh = w.NewSkin("Bot_Meadow_2", game::RoleType::Enemy);
    fresh.transform().SetPosition({7, 7, 7});
    bot.ReveiveTargt(fresh);
    w.Frames(1);

    EXPECT_FALSE(oldSkin);
    EXPECT_EQ(bot.skin.Get(), fresh.GetComponent<game::Skin>().Get());
    EXPECT_EQ(fresh.transform().parent(), bot.m_Target.Get());
    EXPECT_EQ(fresh.transform().localPosition(), engine::Vec3());
    // The new body's contacts reach the bot: its fall into the zone is reported.
    TraceFile trace;
    // At -3.0 the body is inside the fall zone but still above the -3.5 of the bots' own depth
    // test, so the report has to come through the new skin's contact.
    bot.rigidbodyTarget().SetPosition({0, -3.0f, 0});
    w.Frames(3);
    EXPECT_FALSE(trace.Events("character_fell").empty());
    EXPECT_TRUE(w.manager->currentEnemy.empty());
}

TEST(CharacterTest, AFallZoneIsReportedOncePerOverlapByItsExactTag) {
    CharacterWorld w;
    engine::GameObject& lower = w.world.CreateObject("Lookalike");
    lower.SetTag("fallchecktag");
    lower.transform().SetPosition({20, 10, 0});
    auto& box = lower.AddComponent<engine::BoxCollider>();
    // The box spans y 8 to 12 and the player starts at 14, so a second of free fall, nearly 5
    // units, carries it into the zone.
    box.SetSize({4, 4, 4});
    box.SetTrigger(true);
    game::Player& player = w.AddPlayer({20, 14, 0});
    TraceFile trace;
    w.Seconds(1.0);  // falls into the lookalike zone
    EXPECT_TRUE(trace.Events("character_fell").empty());

    player.rigidbodyTarget().SetPosition({0, -2.5f, 0});
    // The body stays in the zone over several frames; a report made per frame would give more than
    // the one event expected.
    w.Seconds(0.2);
    const auto falls = trace.Events("character_fell");
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0]["role"], "Player");
}

TEST(CharacterTest, StartingTwiceChangesNothingAndEveryStopDrawsANewPose) {
    CharacterWorld w;
    game::Player& player = w.AddPlayer({0, 0.3f, 0});
    engine::Animator& anim = *player.skin->animator();
    DrawCounter counter;

    player.StartMoving();
    EXPECT_TRUE(player.IsRunning);
    EXPECT_TRUE(anim.GetBool("IsRun"));
    EXPECT_GE(anim.GetInteger("RunType"), 1);
    EXPECT_LE(anim.GetInteger("RunType"), 4);
    const int afterFirst = counter.draws;
    EXPECT_GT(afterFirst, 0);
    // Cleared by hand, so that a second StartMoving that set the flag again would show below.
    anim.ResetTrigger("IsRun");
    player.StartMoving();
    EXPECT_EQ(counter.draws, afterFirst);
    EXPECT_FALSE(anim.GetBool("IsRun"));

    player.StopMoving();
    EXPECT_FALSE(player.IsRunning);
    EXPECT_TRUE(anim.GetBool("IsStandPose"));
    const int afterStop = counter.draws;
    anim.ResetTrigger("IsStandPose");
    // Unlike StartMoving, a repeated stop is not skipped: the player already stands, yet the flag
    // comes back and another pose is drawn.
    player.StopMoving();
    EXPECT_TRUE(anim.GetBool("IsStandPose"));
    EXPECT_GT(counter.draws, afterStop);
    EXPECT_GE(anim.GetInteger("StandPoseType"), 1);
    EXPECT_LE(anim.GetInteger("StandPoseType"), 9);
}

TEST(CharacterTest, PinningSetsBothPuppetWeights) {
    CharacterWorld w;
    w.AddFloor(1);
    game::Enemy& bot = w.AddBot({0, 0.3f, 0});
    // Released first, so that the weights of 1 expected after pinning prove a change and not just
    // a starting value.
    bot.DoPin(false);
    EXPECT_FLOAT_EQ(bot.skin->puppet->muscleWeight, 0);
    EXPECT_FLOAT_EQ(bot.skin->puppet->pinWeight, 0);
    bot.DoPin(true);
    EXPECT_FLOAT_EQ(bot.skin->puppet->muscleWeight, 1);
    EXPECT_FLOAT_EQ(bot.skin->puppet->pinWeight, 1);
}

TEST(CharacterTest, AFallenBotIsRemovedThreeSecondsLaterAndThePlayerStays) {
    CharacterWorld w;
    w.AddFloor(1);
    game::Enemy& bot = w.AddBot({0, 0.3f, 0});
    game::Player& player = w.AddPlayer({0, 0.3f, 0});
    // The bot reference dangles once the object is removed, so after the wait only this Ref may be
    // asked.
    const engine::Ref<engine::GameObject> botObject(bot.gameObject());
    bot.FallToWater();
    player.FallToWater();
    w.Seconds(2.9);
    EXPECT_TRUE(botObject);
    w.Seconds(0.2);
    EXPECT_FALSE(botObject);
    EXPECT_TRUE(player.gameObject().activeInHierarchy());
    EXPECT_FALSE(player.IsRunning);
}

TEST(CharacterTest, WithoutASkinTheOperationsThatNeedNoneDoNothing) {
    CharacterWorld w;
    engine::GameObject& object = w.world.CreateObject("Bare");
    game::Enemy& bare = object.AddComponent<game::Enemy>();
    EXPECT_EQ(bare.moveObject(), nullptr);
    bare.ResetPos();
    bare.DoPin(false);
    bare.UnInstall();
    bare.StopMoving();
    EXPECT_EQ(bare.SkinRoleType(), game::RoleType::Other);
    // Frames run as well, so the per-frame updates also have to cope with the missing skin.
    w.Frames(2);
}

}  // namespace
}  // namespace characters_test
