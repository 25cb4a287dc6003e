#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

using testing::UiFixture;

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(CanvasScaleTest, BlendsWidthAndHeightRatios) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},   {{540, 960}, 0.5f, 0.5f},   {{1080, 960}, 0.0f, 1.0f},
        {{1080, 960}, 1.0f, 0.5f},    {{1080, 960}, 0.5f, std::sqrt(0.5f)},
        {{1280, 720}, 1.0f, 0.375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaleFor(c.screen, {1080, 1920}, c.match), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
}

struct LayoutTest : UiFixture, ::testing::Test {};

TEST_F(LayoutTest, AnchorsPlaceElementsOnScreenAndFollowAResize) {
    RectTransform& topRight = Element("Coins", {1, 1}, {-120, -80}, {200, 100});
    RectTransform& bottom = Element("Start", {0.5f, 0}, {0, 200}, {400, 150});
    RectTransform& strip = Element("Strip", {0, 0}, {0, 0}, {0, 0});
    strip.Stretch(20, 0, 20, 1800);

    ExpectNear(ScreenCentreOf(topRight), {960, 1840});
    ExpectNear(ScreenCentreOf(bottom), {540, 200});
    EXPECT_NEAR(strip.size().x, 1040, 0.01f);
    EXPECT_NEAR(strip.size().y, 120, 0.01f);
    ExpectNear(ScreenCentreOf(strip), {540, 60});

    // A wider window: the canvas grows in reference units; corner anchors keep their margins.
    ui.SetScreenSize({1440, 1920});
    ui.UpdateLayout();
    const float s = canvas->scaleFactor();
    EXPECT_NEAR(s, std::sqrt(1440.0f / 1080.0f), 1e-4f);
    ExpectNear(ScreenCentreOf(topRight), {1440 - 120 * s, 1920 - 80 * s}, 0.05f);
    ExpectNear(ScreenCentreOf(bottom), {720, 200 * s}, 0.05f);
    EXPECT_NEAR(strip.size().x, 1440 / s - 40, 0.05f);
}

TEST_F(LayoutTest, AMoveThroughTheTransformBecomesTheAnchoredPosition) {
    RectTransform& coin = Element("Coin", {0.5f, 0.5f}, {0, 0}, {64, 64});
    // What a tween or a copy placed at a world position does: it moves the Transform only.
    coin.transform().SetPosition({100, 300, 0});
    ui.UpdateLayout();
    ExpectNear(ScreenCentreOf(coin), {100, 300});
    ExpectNear(coin.anchoredPosition(), {100 - 540, 300 - 960});

    // Child of a moved parent: world positions compose, anchored positions stay relative.
    RectTransform& child = Element("Child", {1, 0.5f}, {10, 0}, {20, 20}, &coin.transform());
    ExpectNear(ScreenCentreOf(child), {100 + 32 + 10, 300});
}

TEST_F(LayoutTest, ACoinTweenedBetweenTwoElementsWorldPositionsLandsOnTheTarget) {
    ui.SetScreenSize({720, 1280});  // not the reference size: canvas scale 2/3
    RectTransform& button = Element("Reward", {0.5f, 0}, {0, 300}, {300, 120});
    RectTransform& counter = Element("CoinsIcon", {1, 1}, {-100, -100}, {80, 80});
    RectTransform& coin = Element("Coin", {0.5f, 0.5f}, {0, 0}, {64, 64});
    ui.UpdateLayout();
    coin.transform().SetPosition(button.transform().position());
    world.tweens().Move(coin.transform(), counter.transform().position(), 0.8f);
    for (int i = 0; i < 60; ++i) Frame();  // layout runs every frame while the tween moves it
    ExpectNear(ScreenCentreOf(coin), ScreenCentreOf(counter), 0.05f);
    ExpectNear(ScreenCentreOf(counter), {720 - 100 * 2 / 3.0f, 1280 - 100 * 2 / 3.0f}, 0.05f);
}

TEST_F(LayoutTest, PivotAndStretchMarginsAgree) {
    RectTransform& panel = Element("Panel", {0, 0}, {0, 0}, {0, 0});
    panel.SetPivot({0, 1});
    panel.Stretch(100, 200, 300, 400);
    const auto corners = panel.ScreenCorners();
    ExpectNear(corners[0], {100, 200});
    ExpectNear(corners[2], {1080 - 300, 1920 - 400});
}

TEST_F(LayoutTest, ScreenAndCanvasConversionsInvertEachOther) {
    ui.SetScreenSize({720, 1280});
    ui.UpdateLayout();
    ExpectNear(ScreenToCanvas(*canvas, {360, 640}), {0, 0});
    ExpectNear(ScreenToCanvas(*canvas, {720, 1280}), {540, 960});
    ExpectNear(CanvasToScreen(*canvas, ScreenToCanvas(*canvas, {10, 20})), {10, 20});

    // A world point straight ahead through an identity view-projection lands at the centre; behind
    // the camera (w <= 0) there is no screen point.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectNear(*WorldToScreen(identity, {0, 0, 0.5f}, {720, 1280}), {360, 640});
    const float flipW[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1};
    EXPECT_FALSE(WorldToScreen(flipW, {0, 0, 0}, {720, 1280}).has_value());
}

}  // namespace
}  // namespace engine
