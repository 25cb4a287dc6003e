// Every screen's buttons as a thumb meets them on the 1080 × 1920 canvas: at least 126 units (48 dp) each
// way, at least 21 units (8 dp) apart from every other button shown with it, and inside the safe margin
// of 48 units from the sides and the bottom and 96 from the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LevelFlowFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/LevelEndScene.h"
#include "game/screens/MainPage.h"
#include "game/screens/SkinRewardCtrl.h"

namespace {

using integration::HeadlessGame;

// Takes one headless game through four screens by switching their parts on and off, and measures
// the buttons shown on each. ExpectThumbFriendly turns the active widgets into boxes with BoxOf,
// checks each alone and compares each pair through Gap. A screen keeps whatever the previous steps
// left switched on, so the order of the steps matters.
constexpr float kMinSide = 126, kMinGap = 21, kSideMargin = 48, kTopMargin = 96;

// Edges in canvas units with y growing upwards, so bottom is the smaller value; the name is for
// failure messages.
struct Box {
    std::string name;
    float left, bottom, right, top;
};

Box BoxOf(const engine::Selectable& widget) {
    const auto corners = widget.GetComponent<engine::RectTransform>()->ScreenCorners();
    // Starts as a point at the first corner and grows to enclose the others, so the order of the
    // corners does not matter.
    Box box{widget.gameObject().name(), corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Vec2 c : corners) {
        box.left = std::min(box.left, c.x);
        box.right = std::max(box.right, c.x);
        box.bottom = std::min(box.bottom, c.y);
        box.top = std::max(box.top, c.y);
    }
    return box;
}

// The larger of the distances along the two axes, and 0 when the boxes overlap. Boxes 15 apart
// sideways and 20 apart in height give 20 and fail the minimum of 21, although their corners are
// 25 apart.
float Gap(const Box& a, const Box& b) {
    const float dx = std::max({0.0f, b.left - a.right, a.left - b.right});
    const float dy = std::max({0.0f, b.bottom - a.top, a.bottom - b.top});
    return std::max(dx, dy);
}

void ExpectThumbFriendly(engine::World& world, const std::string& screen) {
    SCOPED_TRACE(screen);
    // No frame runs between the screens, so without this the corners could still be those of the
    // previous one.
    engine::UiSystem::Current()->UpdateLayout();
    std::vector<Box> boxes;
    for (const engine::Ref<engine::Selectable>& widget : world.FindObjectsOfType<engine::Selectable>())
        if (widget->isActiveAndEnabled()) boxes.push_back(BoxOf(*widget));
    // Without any button the loops below would pass unnoticed.
    ASSERT_FALSE(boxes.empty());
    const engine::Vec2 canvas{1080, 1920};
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        EXPECT_GE(b.right - b.left, kMinSide) << b.name;
        EXPECT_GE(b.top - b.bottom, kMinSide) << b.name;
        EXPECT_GE(b.left, kSideMargin) << b.name;
        EXPECT_LE(b.right, canvas.x - kSideMargin) << b.name;
        EXPECT_GE(b.bottom, kSideMargin) << b.name;
        EXPECT_LE(b.top, canvas.y - kTopMargin) << b.name;
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_GE(Gap(b, boxes[j]), kMinGap) << b.name << " and " << boxes[j].name;
    }
}

TEST(ScreenTouchTargets, EveryScreensButtonsAreLargeApartAndInsideTheSafeMargin) {
    // The built-in taps are off, so the panels stay as this test sets them.
    HeadlessGame game(integration::RunOptions{.tapScreens = false});
    game.Frame();
    engine::World& world = game.app().world();
    const game::MainPage& page = *game::MainPage::instance;
    game::LevelEndScene& end = *game::LevelEndScene::instance;
    game::SkinRewardCtrl& skin = *end.skinRewardCtrl;
    const auto show = [](const auto& part, bool shown) { part->gameObject().SetActive(shown); };

    ExpectThumbFriendly(world, "main page");

    show(page.tapToStart, false);
    show(page.shopBtn, false);
    show(page.vToggle, false);
    show(page.musicToggle, false);
    show(end.content, true);
    show(end.completeTf, true);
    show(end.tapContineBtn, true);
    show(end.failedTf, false);
    ExpectThumbFriendly(world, "win panel");

    show(end.normalRewardBtn, false);
    show(end.multiThreeAdReward, false);
    show(end.tapContineBtn, false);
    show(end.skinRewardCtrl, true);
    show(skin.rewardTf, true);
    ExpectThumbFriendly(world, "claim panel");

    show(end.completeTf, false);
    // The claim panel switched this button off; content is still on from the win panel.
    show(end.tapContineBtn, true);
    show(end.failedTf, true);
    ExpectThumbFriendly(world, "fail panel");
}

}  // namespace
