// The real camera following virtual cameras: who wins, the eased two-second blend on a switch, follow
// offsets and look-at targets, and the camera's screen mapping. All headless: the brain runs in the
// camera's late step.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/ExpectNear.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

// These tests run the camera with no window. The fixture holds one world with a real camera and
// adds virtual cameras to it, and the tests change priorities, enabled states or targets, advance
// the world by fixed steps and then read where the camera ended up. A change to a virtual camera
// shows only after the next step, so each change is followed by a run before the checks. The last
// tests need no stepping: they check the screen mapping against its inverse, and the easing curve
// by itself.
class CameraTest : public ::testing::Test {
protected:
    VirtualCamera& AddVirtual(const char* name, Vec3 position, int priority = 10, bool enabled = true) {
        GameObject& go = world_.CreateObject(name);
        go.transform().SetPosition(position);
        VirtualCamera& v = go.AddComponent<VirtualCamera>();
        v.priority = priority;
        v.SetEnabled(enabled);
        return v;
    }
    Vec3 CameraPosition() const { return camera_.transform().position(); }
    void Run(int frames) { world_.Advance(frames, kDt); }

    // A tenth of a second per frame makes the two-second blend exactly 20 frames, so its quarter
    // points fall on whole frames.
    static constexpr float kDt = 0.1f;
    World world_;
    // Bound to a component that lives in world_, so it must stay declared after world_: members
    // are initialised in declaration order.
    Camera& camera_ = world_.CreateObject("Main Camera").AddComponent<Camera>();
};

TEST_F(CameraTest, TakesTheFirstViewAtOnceThenBlendsTwoSecondsEasingInAndOut) {
    const Vec3 a{0, 10, -10}, b{20, 4, 0};
    VirtualCamera& menu = AddVirtual("Menu", a);
    // Starts disabled so that Menu is the only candidate. With equal priorities, Play would
    // otherwise win as the one enabled last.
    VirtualCamera& play = AddVirtual("Play", b, 10, false);
    Run(1);
    ExpectNear(CameraPosition(), a);
    EXPECT_FALSE(camera_.brain().blending());

    menu.SetEnabled(false);
    play.SetEnabled(true);
    Run(1);  // the switch is seen: the blend starts where the camera is
    EXPECT_TRUE(camera_.brain().blending());
    ExpectNear(CameraPosition(), a);
    struct Step {
        int frames;
        float weight;  // of the new view
    };
    // Smooth step: slow start, half way at half time, slow end.
    for (const Step s : {Step{5, 0.15625f}, Step{5, 0.5f}, Step{5, 0.84375f}, Step{5, 1.0f}}) {
        // Five frames are 0.5 s, a quarter of the blend. At t = 0.25 the smooth step 3t² - 2t³
        // gives 0.1875 - 0.03125 = 0.15625, so x has moved from 0 to 3.125 of its 20 units.
        Run(s.frames);
        ExpectNear(CameraPosition(), Lerp(a, b, s.weight));
    }
    EXPECT_FALSE(camera_.brain().blending());
    EXPECT_EQ(camera_.brain().active(), Ref<VirtualCamera>(play));
}

TEST_F(CameraTest, TheHighestPriorityWinsAndTheLatestEnabledAmongEquals) {
    VirtualCamera& low = AddVirtual("Low", {1, 0, 0}, 5);
    VirtualCamera& high = AddVirtual("High", {2, 0, 0}, 20);
    Run(1);
    EXPECT_EQ(camera_.brain().active(), Ref<VirtualCamera>(high));
    VirtualCamera& equal = AddVirtual("Equal", {3, 0, 0}, 20);
    Run(1);
    EXPECT_EQ(camera_.brain().active(), Ref<VirtualCamera>(equal));
    // Turning it off and on again makes it the latest enabled of the two at priority 20, although
    // it was created first.
    high.SetEnabled(false);
    high.SetEnabled(true);
    Run(1);
    EXPECT_EQ(camera_.brain().active(), Ref<VirtualCamera>(high));
    // One rival goes by deactivating its object and the other by disabling its component. Both
    // ways must take a camera out of the contest, leaving the one with priority 5.
    high.gameObject().SetActive(false);
    equal.SetEnabled(false);
    Run(1);
    EXPECT_EQ(camera_.brain().active(), Ref<VirtualCamera>(low));
}

TEST_F(CameraTest, WithoutALiveVirtualCameraTheCameraStaysWhereItIs) {
    camera_.transform().SetPosition({5, 6, 7});
    Run(3);
    ExpectNear(CameraPosition(), {5, 6, 7});
    VirtualCamera& v = AddVirtual("Only", {1, 1, 1});
    Run(1);
    // With no live view left, the camera keeps the last placement it took and does not return to
    // {5, 6, 7}.
    v.SetEnabled(false);
    Run(3);
    ExpectNear(CameraPosition(), {1, 1, 1});
}

TEST_F(CameraTest, FollowsItsTargetWithTheOffsetAndLooksAtItsLookAtTarget) {
    GameObject& player = world_.CreateObject("Player");
    player.transform().SetPosition({3, 0, 4});
    VirtualCamera& v = AddVirtual("Follow", {});
    v.follow = player.transform();
    v.lookAt = player.transform();
    v.followOffset = {0, 8, -6};
    Run(1);
    // Target {3, 0, 4} plus offset {0, 8, -6}. From there the way back to the target is {0, -8,
    // 6}, which is the forward direction checked next.
    ExpectNear(CameraPosition(), {3, 8, -2});
    ExpectNear(camera_.transform().forward(), Vec3{0, -8, 6}.Normalized());
    // The camera is at the full offset again after a single step, so following has no lag here.
    player.transform().SetPosition({-2, 0, 1});
    Run(1);
    ExpectNear(CameraPosition(), {-2, 8, -5});
    EXPECT_FLOAT_EQ(camera_.fieldOfView, v.fieldOfView);

    // A destroyed target leaves the camera where it was rather than failing.
    world_.DestroyImmediate(player);
    Run(1);
    ExpectNear(CameraPosition(), {-2, 8, -5});
}

TEST_F(CameraTest, ACameraToldNotToFollowKeepsItsOwnPlacement) {
    camera_.followVirtualCameras = false;
    camera_.transform().SetPosition({9, 9, 9});
    AddVirtual("Ignored", {1, 2, 3});
    Run(2);
    ExpectNear(CameraPosition(), {9, 9, 9});
}

TEST_F(CameraTest, ScreenPointsAndRaysAgree) {
    Camera::SetScreenSize(720, 1280);
    camera_.transform().SetPosition({1, 5, -5});
    camera_.transform().LookAt({0, 0, 3});
    const Vec3 world{0.5f, 0.2f, 2.0f};
    const Vec3 screen = camera_.WorldToScreenPoint(world);
    EXPECT_GT(screen.z, 0);
    const Ray ray = camera_.ScreenPointToRay({screen.x, screen.y});
    // The pixel alone does not tell the depth, so the point is projected onto the ray to find how
    // far along it should lie. The ray must then pass through the original point.
    const float along = Dot(world - ray.origin, ray.direction);
    ExpectNear(ray.origin + ray.direction * along, world, 1e-2f);
    const Vec3 center = camera_.WorldToScreenPoint({0, 0, 3});
    // The camera looks straight at {0, 0, 3}, so that point lands in the middle of the 720 by 1280
    // screen.
    EXPECT_NEAR(center.x, 360, 0.5f);
    EXPECT_NEAR(center.y, 640, 0.5f);
    EXPECT_EQ(Camera::main(), Ref<Camera>(camera_));
}

TEST(CameraBlendTest, EaseInOutHitsItsEndsAndIsSymmetric) {
    EXPECT_FLOAT_EQ(EaseInOutBlend(0), 0);
    EXPECT_FLOAT_EQ(EaseInOutBlend(1), 1);
    EXPECT_FLOAT_EQ(EaseInOutBlend(-1), 0);
    EXPECT_FLOAT_EQ(EaseInOutBlend(2), 1);
    EXPECT_FLOAT_EQ(EaseInOutBlend(0.5f), 0.5f);
    // Weights at equal distances from the two ends add up to one: 0.104 at 0.2 and 0.896 at 0.8.
    EXPECT_NEAR(EaseInOutBlend(0.2f) + EaseInOutBlend(0.8f), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
