// The player: joystick reports move and turn its body along (-axis.x, 0, -axis.y), a held centred stick
// counts as moving without turning, only the "PlayerMove" stick's release stops the run, the body's
// layer follows the hold, a moving body that touches a bot kicks it once per second with the effect,
// and the stick reaches the player through the joystick controller the way a person's keys do.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/anim/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/characters/JoystickController.h"

namespace characters_test {
namespace {

using game::Player;
using game::PlayerMove;

// Gives each test a settled player on a five by five floor. The tests feed the stick handler by
// hand, so a report acts within the call, without waiting for a frame.
class PlayerOnFloor : public ::testing::Test {
protected:
    void SetUp() override {
        w.AddFloor(5);
        player = &w.AddPlayer({0, 0.3f, 0});
        move = player->GetComponent<PlayerMove>().Get();
        // Lets the body come to rest on the platform, so that the positions the tests compare no
        // longer change by falling.
        w.Seconds(0.3);
    }
    // Looked up on each call, since receiving another skin replaces the body; a skin must be
    // attached.
    engine::Transform& body() const { return *player->moveObject(); }
    int bodyLayer() const { return body().gameObject().layer(); }

    CharacterWorld w;
    Player* player = nullptr;
    PlayerMove* move = nullptr;
};

TEST_F(PlayerOnFloor, AttachingASkinLeavesOnlyTheHeightToPhysics) {
    engine::Rigidbody& bodyPhysics = player->rigidbodyTarget();
    // In two's complement -5 has every bit set except the one worth 4, so a single freedom is left
    // to physics.
    EXPECT_EQ(bodyPhysics.constraints(), -5);
    EXPECT_TRUE(bodyPhysics.freezeRotation());
    EXPECT_FALSE(player->skin->puppet) << "the player's skin carries no ragdoll";
    EXPECT_EQ(move, player->playerMove.Get());
    EXPECT_NEAR(body().position().y, CharacterWorld::kFloorTop, 0.05f) << "it stands on the platform";
}

TEST_F(PlayerOnFloor, ACentredStickCountsAsMovingWithoutTurningOrRunning) {
    const engine::Quat facing = body().rotation();
    const engine::Vec3 at = body().position();
    move->OnJoystickMove("PlayerMove", {0, 0});
    EXPECT_TRUE(move->InMoving());
    EXPECT_TRUE(player->InMoving());
    EXPECT_EQ(bodyLayer(), 0);
    EXPECT_EQ(body().rotation(), facing);
    EXPECT_EQ(body().position(), at);
    EXPECT_FALSE(player->IsRunning);
}

struct StickCase {
    engine::Vec2 axis;
    engine::Vec3 facing;
};

TEST_F(PlayerOnFloor, TheStickTurnsAndMovesTheBodyAlongMinusItsAxis) {
    // Each axis has length 1, so the step is a full speed * deltaTime. The diagonal (-0.6, 0.8)
    // must face (0.6, 0, -0.8); its unequal parts and mixed signs would expose swapped axes or a
    // lost minus.
    const StickCase cases[] = {{{1, 0}, {-1, 0, 0}}, {{0, 1}, {0, 0, -1}}, {{-0.6f, 0.8f}, {0.6f, 0, -0.8f}}};
    for (const StickCase& c : cases) {
        const engine::Vec3 at = body().position();
        move->OnJoystickMove("PlayerMove", c.axis);
        const engine::Vec3 forward = body().forward();
        EXPECT_NEAR(forward.x, c.facing.x, 1e-5f);
        EXPECT_NEAR(forward.z, c.facing.z, 1e-5f);
        const engine::Vec3 step = body().position() - at;
        const float expected = move->speed * engine::Time::deltaTime();
        EXPECT_NEAR(step.x, c.facing.x * expected, 1e-5f);
        EXPECT_NEAR(step.z, c.facing.z * expected, 1e-5f);
        EXPECT_TRUE(player->IsRunning);
    }
}

TEST_F(PlayerOnFloor, OnlyTheReleaseOfItsOwnStickStopsTheRun) {
    int stops = 0;
    // The event is static and outlives the test, while the listener refers to the local count and
    // the fixture, so it has to be removed before the test returns.
    const int listener = Player::OnStopRunning.AddListener([&] {
        ++stops;
        EXPECT_TRUE(player->IsRunning) << "raised before the stop itself";
    });
    move->OnJoystickMove("PlayerMove", {1, 0});
    move->OnJoystickMoveEnd("Camera");
    // The release of another stick still ends the hold and puts the body on layer 10; only the run
    // and its stop event depend on the stick's name.
    EXPECT_FALSE(move->InMoving());
    EXPECT_EQ(bodyLayer(), 10);
    EXPECT_TRUE(player->IsRunning) << "the run animation stays on";
    EXPECT_FALSE(player->skin->animator()->GetBool("IsStandPose"));
    EXPECT_EQ(stops, 0);

    move->OnJoystickMove("PlayerMove", {1, 0});
    move->OnJoystickMoveEnd("PlayerMove");
    EXPECT_FALSE(player->IsRunning);
    EXPECT_TRUE(player->skin->animator()->GetBool("IsStandPose"));
    EXPECT_EQ(stops, 1);
    // A fall stops the player too.
    move->OnJoystickMove("PlayerMove", {1, 0});
    // The stick report just above set the player running again, which the listener expects to
    // find; the fall then raises the count from 1 to 2.
    player->FallToWater();
    EXPECT_EQ(stops, 2);
    Player::OnStopRunning.RemoveListener(listener);
}

TEST_F(PlayerOnFloor, ASecondSkinAddsAListenerAndTheLayersStillFollowTheHold) {
    player->ReveiveTargt(w.NewSkin("Skin_Best_8", game::RoleType::Player));
    w.Frames(1);
    // The first skin's listener is kept, not replaced, so whatever the listeners do must give the
    // same result when done twice.
    EXPECT_EQ(move->onMoveInfoEvent.listenerCount(), 2u);
    move->OnJoystickMove("PlayerMove", {0, 1});
    EXPECT_EQ(bodyLayer(), 0);
    move->OnJoystickMoveEnd("PlayerMove");
    EXPECT_EQ(bodyLayer(), 10);
}

TEST_F(PlayerOnFloor, RunningIntoABotKicksItWithTheEffectAndATraceLine) {
    TraceFile trace;
    game::Enemy& bot = w.AddBot({0, 0.3f, 0});
    // A new bot is placed on its first aim, so its position is overwritten here to put it in the
    // runner's path.
    bot.transform().SetPosition({2.4f, 0.3f, 0});
    w.Seconds(0.5);
    engine::ParticleBurst& effect = w.world.CreateObject("Kick Effect").AddComponent<engine::ParticleBurst>();
    // Otherwise the effect could already play from being enabled, and isPlaying would not prove a
    // kick.
    effect.playOnEnable = false;
    player->m_KickParticles = effect;

    // Run toward +x (the stick to the left) until the bot goes limp.
    float limpAt = -1;
    // The report is repeated every frame because one call moves the body by only one deltaTime
    // step; the limit of 90 frames ends the run if no contact comes.
    for (int frame = 0; frame < 90 && limpAt < 0; ++frame) {
        move->OnJoystickMove("PlayerMove", {-1, 0});
        w.Frames(1);
        if (bot.skin->puppet->pinWeight < 0.5f) limpAt = engine::Time::time();
    }
    ASSERT_GE(limpAt, 0) << "the bot was never kicked";
    EXPECT_FALSE(bot.CanKick());
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_LT(engine::Distance(effect.transform().position(), body().position()), 0.5f);
    EXPECT_GT(effect.transform().forward().x, 0.5f) << "the effect points at the bot";
    const auto kicks = trace.Events("kick");
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_EQ(kicks[0]["bot"], 0);
}

TEST_F(PlayerOnFloor, ABotIsKickedOnlyWhileMovingAndOncePerSecond) {
    TraceFile trace;
    game::Enemy& bot = w.AddBot({0, 0.3f, 0});
    w.world.Advance(90, CharacterWorld::kFrame);  // past the first second of the game
    engine::Collision touch;
    touch.gameObject = bot.rigidbodyTarget().gameObject();

    player->OnCollisionEnterEvent(touch);
    EXPECT_TRUE(trace.Events("kick").empty()) << "standing still";

    // A centred stick starts a hold without shifting the body, so from here on the same contact
    // counts as made while moving. The hold is not released again in this test.
    move->OnJoystickMove("PlayerMove", {0, 0});
    player->OnCollisionEnterEvent(touch);
    player->OnCollisionEnterEvent(touch);
    EXPECT_EQ(trace.Events("kick").size(), 1u);
    w.Seconds(0.9);
    // Refused at 0.9 s after the kick; the further 0.2 s below makes 1.1 s, past the cooldown of
    // one second.
    player->OnCollisionEnterEvent(touch);
    EXPECT_EQ(trace.Events("kick").size(), 1u);
    w.Seconds(0.2);
    player->OnCollisionEnterEvent(touch);
    EXPECT_EQ(trace.Events("kick").size(), 2u);

    // A skin that is not a bot's kicks nothing.
    engine::GameObject& stranger = w.NewSkin("Skin_Good_4");
    stranger.GetComponent<game::Skin>()->InitEvent();
    touch.gameObject = stranger.GetComponent<game::Skin>()->getRigidbody()->gameObject();
    // Waits out the cooldown once more, so that a missing kick is due to the skin and not to the
    // time.
    w.Seconds(1.1);
    player->OnCollisionEnterEvent(touch);
    EXPECT_EQ(trace.Events("kick").size(), 2u);
}

TEST_F(PlayerOnFloor, TheVictoryDanceTurnsBackAndDancesARandomDance) {
    // Faces the body toward -x and starts the run, so that the dance has both a turn and a run
    // flag to undo.
    move->OnJoystickMove("PlayerMove", {1, 0});
    player->PlayDanceAnimation();
    engine::Animator& anim = *player->skin->animator();
    EXPECT_TRUE(anim.GetBool("IsDance"));
    EXPECT_GE(anim.GetInteger("DanceType"), 1);
    EXPECT_LE(anim.GetInteger("DanceType"), 4);
    EXPECT_FALSE(anim.GetBool("IsRun"));
    w.Seconds(0.6);
    EXPECT_LT(engine::Angle(body().localRotation(), engine::Quat::Identity()), 0.5f);
}

TEST(JoystickTest, KeysReachThePlayerThroughTheStickAndTheSwitchEndsAHold) {
    CharacterWorld w;
    engine::InputSystem input;
    // The input system is declared after the world and so destroyed before it; it must be removed
    // from the world at the end of the test.
    w.world.AddSubsystem(input);
    w.AddFloor(3);
    engine::GameObject& hud = w.world.CreateObject("Joystick");
    engine::VirtualJoystick& stick = hud.AddComponent<engine::VirtualJoystick>();
    engine::GameObject& controllerObject = w.world.CreateObject("Joystick Controller");
    game::JoystickController& controller = controllerObject.AddComponent<game::JoystickController>();
    controller.m_TouchObject = hud;
    controller.m_Joystick = stick;
    Player& player = w.AddPlayer({0, 0.3f, 0});
    w.Frames(2);  // the player's move handler joins at its start

    const engine::Vec3 at = player.moveObject()->position();
    input.InjectKey(engine::Key::Left, true);
    w.Seconds(0.5);
    EXPECT_TRUE(player.InMoving());
    EXPECT_GT(player.moveObject()->position().x - at.x, 2.0f) << "left key, stick left, body toward +x";

    controller.SetJoystickStates(false);
    // No frame has passed since the switch, so the hold is ended within the call itself, not by a
    // later update.
    EXPECT_FALSE(player.InMoving()) << "switching off ended the hold";
    EXPECT_FALSE(player.IsRunning);
    EXPECT_FALSE(controllerObject.activeSelf());
    EXPECT_FALSE(hud.activeSelf());
    const engine::Vec3 stopped = player.moveObject()->position();
    w.Seconds(0.3);
    // The left key is still down during this wait, so the standstill shows that the switched-off
    // stick no longer passes it on.
    EXPECT_LT(std::abs(player.moveObject()->position().x - stopped.x), 1e-3f);

    controller.SetJoystickStates(true);
    EXPECT_TRUE(stick.enabled());
    w.Seconds(0.3);
    EXPECT_TRUE(player.InMoving()) << "the key still held moves it again";
    input.InjectKey(engine::Key::Left, false);
    w.Frames(2);
    EXPECT_FALSE(player.InMoving());
    w.world.RemoveSubsystem(input);
}

}  // namespace
}  // namespace characters_test
