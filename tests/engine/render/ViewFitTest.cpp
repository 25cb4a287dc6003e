// Framing a set of points with a camera of fixed tilt: everything lands inside the asked rectangle of
// the picture, as near as that allows (one side touches), and panning toward any target never lets a
// point out. Checked through the same projection the renderer uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Mat4.h"
#include "engine/render/ViewFit.h"
#include "engine/render/ViewRect.h"

namespace engine {
namespace {

// Picture fractions (origin bottom-left) of a point seen from `position`.
Vec2 Project(Vec3 point, Vec3 position, Quat rotation, float fov, float aspect) {
    const Vec3 ndc = (Mat4::Perspective(fov, aspect, 0.1f, 1000) * Mat4::View(position, rotation)).MultiplyPoint(point);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f};
}

struct Margins {
    float left = 1, bottom = 1, right = 1, top = 1;  // smallest distance of any point to each side
};

Margins Measure(const std::vector<Vec3>& points, Vec3 position, Quat rotation, float fov, float aspect,
                PictureBox box) {
    Margins m;
    for (const Vec3& p : points) {
        const Vec2 s = Project(p, position, rotation, fov, aspect);
        m.left = std::min(m.left, s.x - box.left);
        m.right = std::min(m.right, box.right - s.x);
        m.bottom = std::min(m.bottom, s.y - box.bottom);
        m.top = std::min(m.top, box.top - s.y);
    }
    return m;
}

std::vector<Vec3> Board(float half, float depth, float tall) {
    std::vector<Vec3> points;
    for (float x : {-half, half})
        for (float z : {0.0f, depth}) points.push_back({x, 0, z});
    points.push_back({-2, tall, depth + 2});
    points.push_back({2, tall, depth + 2});
    return points;
}

struct Case {
    const char* what;
    std::vector<Vec3> points;
    float pitch, fov, aspect;
    PictureBox box;
};

TEST(ViewFit, PointsLandInsideTheBoxAndTheFitIsTight) {
    const std::vector<Case> cases = {
        {"wide board, portrait", Board(7, 14, 9), 40, 50, 9.0f / 16.0f, {0.04f, 0.24f, 0.96f, 0.78f}},
        {"small board, tall billboard", Board(3.5f, 7, 5), 40, 50, 9.0f / 16.0f, {0.04f, 0.24f, 0.96f, 0.78f}},
        {"landscape", Board(7, 14, 9), 50, 50, 16.0f / 9.0f, {0.1f, 0.1f, 0.9f, 0.9f}},
        {"steep, off-centre box", Board(5, 10, 3), 70, 60, 1.0f, {0.2f, 0.0f, 0.6f, 0.5f}},
    };
    for (const Case& c : cases) {
        const Quat rotation = Quat::Euler(c.pitch, 0, 0);
        const ViewFit fit = FitView(c.points, rotation, c.fov, c.aspect, c.box);
        ASSERT_TRUE(fit.valid) << c.what;
        const Margins m = Measure(c.points, fit.position, rotation, c.fov, c.aspect, c.box);
        EXPECT_GE(std::min({m.left, m.right, m.bottom, m.top}), -1e-4f) << c.what;
        // As near as the box allows: both sides of one axis are touched.
        const bool horizontal = m.left < 1e-3f && m.right < 1e-3f;
        const bool vertical = m.bottom < 1e-3f && m.top < 1e-3f;
        EXPECT_TRUE(horizontal || vertical) << c.what << ": " << m.left << " " << m.right << " " << m.bottom
                                            << " " << m.top;
    }
}

TEST(ViewFit, PanningTowardAnyTargetKeepsEveryPointInside) {
    const std::vector<Vec3> points = Board(3.5f, 7, 5);
    const Quat rotation = Quat::Euler(40, 0, 0);
    const PictureBox box{0.04f, 0.24f, 0.96f, 0.78f};
    const ViewFit fit = FitView(points, rotation, 50, 9.0f / 16.0f, box, 2.0f);
    // Standing back leaves room to pan on both axes.
    EXPECT_LT(fit.panRightMin, -0.1f);
    EXPECT_GT(fit.panRightMax, 0.1f);
    for (const Vec3 wanted : {Vec3{100, 0, 0}, Vec3{-100, 50, 3}, Vec3{0, -40, 200}, fit.position}) {
        const Vec3 at = fit.Toward(wanted);
        const Margins m = Measure(points, at, rotation, 50, 9.0f / 16.0f, box);
        EXPECT_GE(std::min({m.left, m.right, m.bottom, m.top}), -1e-4f);
    }
    // A target inside the range is reached.
    const Vec3 near = fit.position + (rotation * Vec3::Right()) * (fit.panRightMax * 0.5f);
    EXPECT_NEAR(Distance(fit.Toward(near), near), 0, 1e-4f);
}

TEST(ViewFit, NothingToFrameOrNoRoomIsInvalid) {
    EXPECT_FALSE(FitView({}, Quat{}, 50, 1, {}).valid);
    EXPECT_FALSE(FitView({{0, 0, 5}}, Quat{}, 50, 1, {0.5f, 0, 0.5f, 1}).valid);
}

TEST(ViewRect, KeepsTheAspectWithBarsOnTheLongSide) {
    struct Row {
        int w, h;
        float aspect;
        ViewRect expected;
    };
    const Row rows[] = {
        {720, 1280, 9.0f / 16.0f, {0, 0, 720, 1280}},   // already the shape
        {1280, 720, 9.0f / 16.0f, {437, 0, 405, 720}},  // landscape: bars left and right
        {720, 1600, 9.0f / 16.0f, {0, 160, 720, 1280}},  // taller: bars above and below
        {1280, 720, 0, {0, 0, 1280, 720}},              // no aspect kept: the whole window
        {0, 0, 9.0f / 16.0f, {0, 0, 1, 1}},             // a window of no size still draws a pixel
    };
    for (const Row& r : rows) EXPECT_EQ(FitAspect(r.w, r.h, r.aspect), r.expected) << r.w << "x" << r.h;
}

}  // namespace
}  // namespace engine
