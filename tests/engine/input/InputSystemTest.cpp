/*
 * Feeds made-up input to an InputSystem and checks what pointer handlers hear and what the key and
 * axis queries answer. The fixture adds the system to a World; most tests then inject pointers or
 * keys, or hand over raw SDL events, run a frame and look at the outcome. Pointer results are read
 * from what the handlers recorded, key results by asking the system. The order of injecting,
 * running the frame and asking matters, because a key's down and up are reported for a single
 * frame.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Records what reaches it; takes pointers whose down lands left of `takeLeftOf`.
struct RecordingHandler : PointerHandler {
    explicit RecordingHandler(float takeLeftOf_) : takeLeftOf(takeLeftOf_) {}
    // Logs before deciding, so a declined pointer still leaves its down in the log. Returning true
    // claims the pointer, and its later moves and ups then come here.
    bool OnPointerDown(const PointerEvent& e) override {
        log.push_back("down " + std::to_string(e.id));
        return e.position.x < takeLeftOf;
    }
    void OnPointerMove(const PointerEvent& e) override { log.push_back("move " + std::to_string(e.id)); }
    void OnPointerUp(const PointerEvent& e) override {
        // A cancelled pointer also ends through OnPointerUp; only the phase tells it from a normal
        // release.
        log.push_back((e.phase == PointerPhase::Cancel ? "cancel " : "up ") + std::to_string(e.id));
    }
    // With 500, a down at x 100 is taken and one at 900 declined; 100000 lies far beyond the 1000
    // wide screen and takes every down used here.
    float takeLeftOf;
    std::vector<std::string> log;
};

struct InputFixture : ::testing::Test {
    // The SDL test's expected positions rest on this 1000 by 2000 size.
    InputFixture() { world.AddSubsystem(input); input.SetScreenSize(1000, 2000); }
    World world;
    InputSystem input;
};

TEST_F(InputFixture, PointersGoToTheFirstHandlerThatTakesThemAndStayThere) {
    RecordingHandler first(500), second(100000);
    // Registered first but with the higher number: handlers are asked from the lowest number up,
    // not in the order they were added.
    input.AddPointerHandler(second, 10);
    input.AddPointerHandler(first, 0);

    input.InjectPointerDown(1, {100, 100});  // first takes it
    input.InjectPointerDown(2, {900, 100});  // first declines, second takes it
    input.InjectPointerMove(1, {950, 100});  // still first's, though now on second's side
    input.InjectPointerUp(2, {900, 100});
    input.InjectPointerUp(1, {950, 100});
    input.InjectPointerMove(3, {1, 1});      // never went down: nobody hears it
    world.Frame(1 / 60.0f);

    // The declined "down 2" is the last this handler hears of pointer 2.
    EXPECT_EQ(first.log, (std::vector<std::string>{"down 1", "down 2", "move 1", "up 1"}));
    EXPECT_EQ(second.log, (std::vector<std::string>{"down 2", "up 2"}));
    EXPECT_TRUE(input.pointers().empty());
}

TEST_F(InputFixture, LostFocusCancelsHeldPointersAndReleasesKeys) {
    RecordingHandler handler(100000);
    input.AddPointerHandler(handler);
    input.InjectPointerDown(4, {10, 10});
    input.InjectKey(Key::W, true);
    world.Frame(1 / 60.0f);
    // Stops here if the key is not held, since its release below would then prove nothing.
    ASSERT_TRUE(input.GetKey(Key::W));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    world.Frame(1 / 60.0f);

    EXPECT_EQ(handler.log.back(), "cancel 4");
    EXPECT_FALSE(input.GetKey(Key::W));
    // Losing focus counts as a real release, so the up is reported in that frame although no key
    // event was injected.
    EXPECT_TRUE(input.GetKeyUp(Key::W));
}

TEST_F(InputFixture, KeysReportDownAndUpOnlyInTheirFrame) {
    input.InjectKey(Key::Escape, true);
    world.Frame(1 / 60.0f);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    // A frame without new input ends the down report while the key stays held.
    world.Frame(1 / 60.0f);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    input.InjectKey(Key::Escape, false);
    world.Frame(1 / 60.0f);
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
}

TEST_F(InputFixture, SteeringKeysMakeAUnitAxisAndWinOverTheStick) {
    struct Case {
        std::vector<Key> held;
        Vec2 expected;
    };
    // About 0.707: D and W together give (1, 1), of length 1.414, which is scaled back to length
    // 1.
    const float d = 1.0f / std::sqrt(2.0f);
    const std::vector<Case> cases = {
        {{Key::Right}, {1, 0}},         {{Key::A}, {-1, 0}},          {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},         {{Key::D, Key::W}, {d, d}},   {{Key::Left, Key::Right}, {0, 0}},
        {{Key::Up, Key::S}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (Key k : c.held) input.InjectKey(k, true);
        world.Frame(1 / 60.0f);
        EXPECT_NEAR(input.KeyAxis().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(input.KeyAxis().y, c.expected.y, 1e-5f);
        // Released, with a frame to take effect, so that the held keys do not leak into the next
        // case.
        for (Key k : c.held) input.InjectKey(k, false);
        world.Frame(1 / 60.0f);
    }
    input.InjectGamepadStick({0, -0.5f});
    // The injected value comes through as it is: the dead zone would have made it -(0.5 - 0.2) /
    // 0.8 = -0.375.
    EXPECT_NEAR(input.MoveAxis().y, -0.5f, 1e-5f);
    input.InjectKey(Key::Right, true);
    world.Frame(1 / 60.0f);
    EXPECT_NEAR(input.MoveAxis().x, 1.0f, 1e-5f);
    // The stick still holds -0.5, so a zero here shows that the keys replace it and are not added
    // to it.
    EXPECT_NEAR(input.MoveAxis().y, 0.0f, 1e-5f);
}

TEST(GamepadTest, DeadZoneIsRadialAndRescaled) {
    // The length, about 0.141, is under the 0.2 radius, so the result is exactly zero.
    EXPECT_EQ(Gamepad::ApplyDeadZone({0.1f, 0.1f}), Vec2{});
    EXPECT_NEAR(Gamepad::ApplyDeadZone({1, 0}).x, 1.0f, 1e-5f);
    EXPECT_NEAR(Gamepad::ApplyDeadZone({0, -0.6f}).y, -0.5f, 1e-5f);  // (0.6 - 0.2) / 0.8
    EXPECT_NEAR(Gamepad::ApplyDeadZone({1, 1}).Length(), 1.0f, 1e-5f);  // corners clamp to the circle
    Gamepad pad;
    EXPECT_FALSE(pad.Rumble(1, 1, 100));  // no device: a quiet no-op
}

TEST_F(InputFixture, SdlMouseAndTouchBecomePointersWithYUpAndNoDuplicates) {
    struct Positions : PointerHandler {
        // Must be set before the first down arrives, as it is used unchecked.
        std::vector<PointerEvent>* out;
        bool OnPointerDown(const PointerEvent& e) override { out->push_back(e); return true; }
    };
    std::vector<PointerEvent> seen;
    Positions positions;
    positions.out = &seen;
    input.AddPointerHandler(positions);

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 100;
    // SDL counts y from the top, so this becomes 2000 - 1500 = 500.
    mouse.button.y = 1500;
    input.HandleEvent(mouse);
    SDL_Event mirrored = mouse;  // SDL's mouse copy of a touch
    mirrored.button.which = SDL_TOUCH_MOUSEID;
    input.HandleEvent(mirrored);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 1234;
    // Finger positions are fractions of the window: x is 0.25 * 1000 = 250 and y, flipped, (1 -
    // 0.75) * 2000 = 500.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    input.HandleEvent(finger);
    world.Frame(1 / 60.0f);

    // Two and not three: the mirrored mouse event was dropped. The test has to stop on a mismatch
    // because the entries are indexed next.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, 0);
    EXPECT_EQ(seen[0].source, PointerSource::Mouse);
    EXPECT_EQ(seen[0].position, (Vec2{100, 500}));
    // The system hands out its own small id here, not SDL's finger id 1234.
    EXPECT_EQ(seen[1].id, 1);
    EXPECT_EQ(seen[1].source, PointerSource::Touch);
    EXPECT_EQ(seen[1].position, (Vec2{250, 500}));
}

}  // namespace
}  // namespace engine
