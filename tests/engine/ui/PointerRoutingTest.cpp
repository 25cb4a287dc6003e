/*
 * Injects pointer, key and gamepad input into a canvas and checks which element responds and how
 * often. Injected events take effect in the next Frame(); listeners then append to the fixture's
 * vectors and counters, which the tests compare. The counts are cumulative within a test, so a
 * later expectation also covers the steps before it. The toggle tests use the same tap path, then
 * change values directly from code.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {
namespace {

// A screen with the joystick's area over the lower half and a button inside that area.
struct PointerRoutingTest : testing::UiFixture, ::testing::Test {
    // On the 1080 × 1920 reference screen the top margin of 960 leaves the area rows 0 to 960. The
    // button, centred at (540, 300), spans x 390 to 690 and y 240 to 360, so presses meant for the
    // joystick must stay outside that box.
    PointerRoutingTest() {
        RectTransform& area = Element("JoystickArea", {0, 0}, {0, 0}, {0, 0});
        area.Stretch(0, 0, 0, 960);
        joystick = &area.gameObject().AddComponent<VirtualJoystick>();
        joystick->onMove.AddListener([this](const std::string& name, Vec2 axis) {
            moves.push_back(axis);
            names.push_back(name);
        });
        joystick->onMoveEnd.AddListener([this](const std::string& name) { ends.push_back(name); });

        Image& image = Panel("Shop", {0.5f, 0}, {0, 300}, {300, 120});
        button = &image.gameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }

    // Runs frames + 1 frames: one for the press, then one for each equal step, the last landing
    // exactly on the end point. The pointer is left down, so the caller decides how the hold ends.
    void Drag(int id, Vec2 from, Vec2 to, int frames) {
        input.InjectPointerDown(id, from);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            input.InjectPointerMove(id, from + (to - from) * (static_cast<float>(i) / frames));
            Frame();
        }
    }

    VirtualJoystick* joystick = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<Vec2> moves;
    std::vector<std::string> names;
    std::vector<std::string> ends;
};

TEST_F(PointerRoutingTest, DragOnTheJoystickReportsTheAxisEveryFrameAndOneMoveEnd) {
    const Vec2 start{800, 500};
    Drag(1, start, start + Vec2{65, 0}, 5);  // half the radius to the right
    ASSERT_EQ(moves.size(), 6u);             // the down frame and the five drag frames
    EXPECT_NEAR(moves.back().x, 0.5f, 1e-4f);
    EXPECT_NEAR(moves.back().y, 0.0f, 1e-4f);
    EXPECT_EQ(names.back(), "PlayerMove");

    // The axis is measured from the press point, not from the last position: 400 up against a
    // radius of 130 is about 3.1 before the clamp, and the earlier 65 to the right leaves no trace
    // in x.
    input.InjectPointerMove(1, start + Vec2{0, 400});  // far past the rim: clamped to length 1
    Frame();
    EXPECT_NEAR(moves.back().y, 1.0f, 1e-4f);
    EXPECT_NEAR(moves.back().x, 0.0f, 1e-4f);

    const size_t heldReports = moves.size();
    Frame();  // still held, not moved: reported again
    EXPECT_EQ(moves.size(), heldReports + 1);

    // The second frame after the release would expose a repeated end or a late report.
    input.InjectPointerUp(1, start);
    Frame();
    Frame();
    EXPECT_EQ(ends, std::vector<std::string>{"PlayerMove"});
    EXPECT_EQ(moves.size(), heldReports + 1);  // no report after the release
    EXPECT_FALSE(joystick->held());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRoutingTest, ATapOnAButtonOverTheJoystickAreaReachesOnlyTheButton) {
    QueueTapOn(world, input, "Canvas/Shop");
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(ends.empty());
}

TEST_F(PointerRoutingTest, ClickNeedsReleaseOverTheButtonAndAnInteractableButton) {
    const Vec2 centre = ScreenCentreOf(*button->GetComponent<RectTransform>());
    // Press on the button, slide off, release elsewhere: no click, and the joystick never hears it.
    input.InjectPointerDown(2, centre);
    // This point is inside the joystick's area, yet the press began on the button, so the move and
    // the release still belong to the button.
    input.InjectPointerMove(2, {100, 100});
    input.InjectPointerUp(2, {100, 100});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(moves.empty());

    // A button that is not interactable still takes the tap; the single end counted further down
    // shows that it did not fall through to the joystick.
    button->interactable = false;
    QueueTap(input, centre);
    Frame();
    EXPECT_EQ(clicks, 0);

    // A group that forbids interaction counts like the button's own switch; one that does not block
    // raycasts lets the tap through to what is under it (here the joystick area).
    button->interactable = true;
    CanvasGroup& group = button->gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    QueueTap(input, centre);
    Frame();
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    group.blocksRaycasts = false;
    // Press and release arrive in the same frame, and the joystick still reports an end for them.
    QueueTap(input, centre);
    Frame();
    EXPECT_EQ(clicks, 0);
    // Counts the whole test so far: of all the taps, just the one let through reached the
    // joystick.
    EXPECT_EQ(ends.size(), 1u);

    group.blocksRaycasts = true;
    QueueTap(input, centre);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    int after = 0;
    // Drops the fixture's counting listener, which leaves the throwing one first; the second can
    // run only if the exception is caught per listener.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] { throw std::runtime_error("listener fault"); });
    button->onClick.AddListener([&] { ++after; });
    std::vector<std::string> exceptions;
    const int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Exception) exceptions.push_back(text);
    });
    QueueTapOn(world, input, "Canvas/Shop");
    Frame();
    // The hook captures a local vector by reference, so it has to go before the test returns.
    Log::RemoveHook(hook);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("listener fault"), std::string::npos);
}

TEST_F(PointerRoutingTest, DisablingOrResettingAHeldJoystickEndsTheHoldOnce) {
    Drag(3, {300, 400}, {300, 500}, 2);
    // Ends the hold at once, without waiting for a frame. The pointer is still down at this
    // moment, and its later move and release must not revive the hold or end it again.
    joystick->Disable();
    EXPECT_EQ(ends.size(), 1u);
    const size_t reports = moves.size();
    input.InjectPointerMove(3, {300, 600});
    input.InjectPointerUp(3, {300, 600});
    Frame();
    EXPECT_EQ(moves.size(), reports);
    EXPECT_EQ(ends.size(), 1u);

    // Disabled, the area no longer catches taps; enabled again it does.
    QueueTap(input, {300, 400});
    Frame();
    EXPECT_EQ(moves.size(), reports);
    joystick->Enable();
    // A new pointer id starts a fresh hold, which is still active when Reset is called.
    Drag(4, {300, 400}, {300, 450}, 1);
    EXPECT_GT(moves.size(), reports);
    joystick->Reset();
    // With no hold left there is nothing to end, so the total goes from 1 to 2 and not to 3.
    joystick->Reset();
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(joystick->axis(), Vec2{});
}

TEST_F(PointerRoutingTest, KeysAndTheGamepadFeedTheSameReportsWhenNoThumbHoldsIt) {
    input.InjectKey(Key::D, true);
    Frame();
    Frame();
    // One report for each frame the key is down, though only the first frame brought a key event.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves.back(), (Vec2{1, 0}));
    input.InjectKey(Key::D, false);
    Frame();
    EXPECT_EQ(ends.size(), 1u);

    input.InjectGamepadStick({0, -0.6f});
    Frame();
    EXPECT_NEAR(moves.back().y, -0.6f, 1e-4f);
    // A centred stick counts as letting go, just as the key release did, and gives the second end.
    input.InjectGamepadStick({});
    Frame();
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(names.back(), "PlayerMove");
}

TEST_F(PointerRoutingTest, AKeysHoldDrawsTheStickAtItsRestPointAThumbWhereItWentDown) {
    // Uses the first vertex as a marker of where the stick is drawn. It checks with EXPECT because
    // gtest's ASSERT macros need a function returning void, and falls back to a zero vector so
    // that an empty mesh is not indexed.
    const auto wellCorner = [&] {
        UiMesh mesh;
        joystick->Populate(mesh, {});
        EXPECT_FALSE(mesh.vertices().empty());
        return mesh.vertices().empty() ? Vec2{} : Vec2{mesh.vertices()[0].x, mesh.vertices()[0].y};
    };
    const Vec2 idle = wellCorner();
    input.InjectKey(Key::D, true);
    Frame();
    ASSERT_TRUE(joystick->held());
    EXPECT_EQ(wellCorner(), idle);
    input.InjectKey(Key::D, false);
    Frame();

    input.InjectPointerDown(5, {200, 300});
    Frame();
    ASSERT_TRUE(joystick->held());
    // The press at (200, 300) moves the drawing there, while the key's hold above left it in
    // place.
    EXPECT_NE(wellCorner(), idle);
    input.InjectPointerUp(5, {200, 300});
    Frame();
}

TEST_F(PointerRoutingTest, ATapInsideTheDeadZoneHoldsTheStickAtZero) {
    input.InjectPointerDown(5, {500, 500});
    Frame();
    // A press without movement has a zero offset but is still a hold, so it sends one zero report
    // rather than staying silent.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], Vec2{});
    EXPECT_TRUE(joystick->held());
}

struct ToggleTest : testing::UiFixture, ::testing::Test {
    // The mark is a child centred on the toggle and covers its middle, where a tap lands. The
    // listener copies the name because it outlives this call.
    Toggle& MakeToggle(const std::string& name, Vec2 position) {
        Image& image = Panel(name, {0.5f, 0.5f}, position, {120, 120});
        Toggle& toggle = image.gameObject().AddComponent<Toggle>();
        Image& mark = Panel(name + "Mark", {0.5f, 0.5f}, {0, 0}, {60, 60}, &image.transform());
        mark.raycastTarget = false;
        toggle.graphic = Ref<Graphic>(mark);
        toggle.onValueChanged.AddListener([this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
        return toggle;
    }
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, ClicksFlipTheValueAndReportEachChange) {
    Toggle& music = MakeToggle("Music", {0, 0});
    // Starts the toggle on without an entry in the list, so the first recorded change is the
    // tap's.
    music.SetIsOnWithoutNotify(true);
    QueueTapOn(world, input, "Canvas/Music");
    Frame();
    EXPECT_FALSE(music.isOn());
    EXPECT_FALSE(music.graphic->gameObject().activeSelf());
    QueueTapOn(world, input, "Canvas/Music");
    Frame();
    EXPECT_TRUE(music.isOn());
    EXPECT_TRUE(music.graphic->gameObject().activeSelf());
    QueueTapOn(world, input, "Canvas/Music/MusicMark");  // the mark is no target: the tap reaches the toggle
    Frame();
    EXPECT_FALSE(music.isOn());
    music.SetIsOn(false);  // no change, no report
    EXPECT_EQ(changes, (std::vector<std::string>{"Music off", "Music on", "Music off"}));
}

TEST_F(ToggleTest, AGroupKeepsOneOnAndOffThenOnReportsOnAgain) {
    GameObject& tabs = canvas->gameObject();
    ToggleGroup& group = tabs.AddComponent<ToggleGroup>();
    Toggle& good = MakeToggle("Good", {-200, 0});
    Toggle& rare = MakeToggle("Rare", {200, 0});
    // Membership is set before the starting values, which are then given silently so that the list
    // begins empty.
    good.group = rare.group = Ref<ToggleGroup>(group);
    good.SetIsOnWithoutNotify(true);
    rare.SetIsOnWithoutNotify(false);

    QueueTapOn(world, input, "Canvas/Good");  // already on, no switch-off allowed: nothing happens
    Frame();
    EXPECT_TRUE(changes.empty());
    QueueTapOn(world, input, "Canvas/Rare");
    Frame();
    // A single tap yields two reports, the toggle that loses the selection before the one that
    // gains it.
    EXPECT_EQ(changes, (std::vector<std::string>{"Good off", "Rare on"}));

    changes.clear();
    // Leaves the group with none on, which a tap could not do; the next call then reports only the
    // toggle itself, since no other has to go off.
    rare.SetIsOn(false);  // from code the value can always be set
    rare.SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"Rare off", "Rare on"}));
}

TEST_F(ToggleTest, DriverFindsButtonsByTheirLabel) {
    Image& image = Panel("Start", {0.5f, 0.5f}, {0, -300}, {300, 120});
    Button& start = image.gameObject().AddComponent<Button>();
    RectTransform& label = Element("Label", {0.5f, 0.5f}, {0, 0}, {300, 120}, &image.transform());
    label.gameObject().AddComponent<Text>().text = "开始";
    // The text sits on a child object, so the search has to lead from the label to the Button on
    // its parent; a label nobody carries gives null.
    EXPECT_EQ(FindButtonByLabel(world, "开始"), &start);
    EXPECT_EQ(FindButtonByLabel(world, "商店"), nullptr);
}

}  // namespace
}  // namespace engine
