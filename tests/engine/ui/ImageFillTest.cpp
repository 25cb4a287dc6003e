#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiMesh.h"

namespace engine {
namespace {

float PolygonArea(const std::vector<Vec2>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(std::abs(twice) * 0.5);
}

TEST(ImageFillTest, FillAmountCoversThatShareOfTheRect) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        float share;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, 0.5f},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, 0.25f},
        {FillMethod::Vertical, FillOrigin::Bottom, true, 0.2f, 0.2f},
        {FillMethod::Radial360, FillOrigin::Bottom, true, 0.5f, 0.5f},
        {FillMethod::Radial360, FillOrigin::Top, false, 0.125f, 0.125f},  // a corner's diagonal exactly
        {FillMethod::Radial360, FillOrigin::Left, true, 0.625f, 0.625f},
        {FillMethod::Radial360, FillOrigin::Bottom, true, 1.0f, 1.0f},
        {FillMethod::Radial360, FillOrigin::Bottom, true, 0.0f, 0.0f},
        {FillMethod::Horizontal, FillOrigin::Left, true, 1.7f, 1.0f},  // clamped
        {FillMethod::Horizontal, FillOrigin::Left, true, -0.3f, 0.0f},
    };
    // A square and a wide rect. A radial fill sweeps an angle (as a clock's hand does), so its area
    // matches the amount at the diagonals and halves, where the cases sit.
    for (const UiRect rect : {UiRect{-50, -50, 100, 100}, UiRect{0, 0, 400, 100}}) {
        for (const Case& c : cases) {
            const auto polygon = Image::FillPolygon(rect, c.method, c.amount, c.origin, c.clockwise);
            const float area = polygon.size() < 3 ? 0.0f : PolygonArea(polygon);
            EXPECT_NEAR(area / (rect.width * rect.height), c.share, 1e-4f)
                << "method " << static_cast<int>(c.method) << " amount " << c.amount << " width " << rect.width;
        }
    }
}

TEST(ImageFillTest, RadialSweepStartsAtItsOriginAndTurnsTheRightWay) {
    const UiRect square{-1, -1, 2, 2};
    // A quarter from the bottom, clockwise on a y-up screen, covers the lower-left quadrant.
    const auto quarter = Image::FillPolygon(square, FillMethod::Radial360, 0.25f, FillOrigin::Bottom, true);
    for (const Vec2& p : quarter) {
        EXPECT_LE(p.x, 1e-5f);
        EXPECT_LE(p.y, 1e-5f);
    }
    const auto counter = Image::FillPolygon(square, FillMethod::Radial360, 0.25f, FillOrigin::Bottom, false);
    for (const Vec2& p : counter) EXPECT_GE(p.x, -1e-5f);
}

struct ImageMeshTest : testing::UiFixture, ::testing::Test {};

TEST_F(ImageMeshTest, MeshOfAHalfFilledImageCoversHalfItsScreenRect) {
    ui.SetScreenSize({540, 960});  // canvas scale 0.5: geometry is in screen pixels
    Image& bar = Panel("Bar", {0.5f, 0.5f}, {0, 0}, {400, 100});
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    UiMesh mesh;
    ui.UpdateLayout();
    ui.BuildMesh(mesh);
    EXPECT_NEAR(mesh.CoveredArea(), 200 * 50 * 0.5f, 1.0f);

    // Hidden objects, disabled images and faded-out groups add nothing.
    bar.SetEnabled(false);
    ui.BuildMesh(mesh);
    EXPECT_EQ(mesh.CoveredArea(), 0.0f);
}

}  // namespace
}  // namespace engine
