// A person's input reaches the player in the real game: a thumb dragged on the lower part of the screen
// and the arrow keys both steer it through the on-screen joystick, and the joystick is off (the player
// stays put) once the level has ended.
#include <gtest/gtest.h>

#include "LevelFlowFixture.h"
#include "engine/input/InputSystem.h"

namespace integration {
namespace {

engine::Vec3 PlayerAt(HeadlessGame& game) {
    return game.manager().playerController->MoveObject()->position();
}

TEST(CharactersInput, AThumbOrTheKeysSteerThePlayerUntilTheLevelEnds) {
    HeadlessGame game(RunOptions{.seed = 3, .characters = true, .levels = 1});
    engine::InputSystem& input = game.app().input();
    ASSERT_TRUE(game.WaitForStart());  // the level started: the joystick is on
    const engine::Vec2 screen = input.screenSize();

    // A thumb goes down low on the screen and drags to the right: the player runs toward world -x.
    const engine::Vec3 before = PlayerAt(game);
    const engine::Vec2 down{screen.x * 0.5f, screen.y * 0.2f};
    input.InjectPointerDown(1, down);
    game.Frame();
    input.InjectPointerMove(1, down + engine::Vec2{screen.x * 0.2f, 0});
    game.Run(0.4);
    EXPECT_TRUE(game.manager().PlayerInMoving());
    const engine::Vec3 dragged = PlayerAt(game);
    EXPECT_LT(dragged.x, before.x - 1.0f);
    EXPECT_NEAR(dragged.z, before.z, 0.3f);
    input.InjectPointerUp(1, down + engine::Vec2{screen.x * 0.2f, 0});
    game.Frame();
    EXPECT_FALSE(game.manager().PlayerInMoving());

    // The up arrow: the stick's y, so the player runs toward world -z.
    input.InjectKey(engine::Key::Up, true);
    game.Run(0.4);
    const engine::Vec3 keyed = PlayerAt(game);
    EXPECT_LT(keyed.z, dragged.z - 1.0f);
    input.InjectKey(engine::Key::Up, false);
    game.Frame();

    // Once the level has ended the joystick is off: a held key moves nothing.
    game.Run(200);
    ASSERT_TRUE(game.session().Finished());
    const engine::Vec3 ended = PlayerAt(game);
    input.InjectKey(engine::Key::Left, true);
    game.Run(0.5);
    EXPECT_LT(engine::Distance(PlayerAt(game), ended), 0.05f);
}

}  // namespace
}  // namespace integration
