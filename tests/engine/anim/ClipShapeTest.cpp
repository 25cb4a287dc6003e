// The authored clips do what their names say, measured on the built model: runs move the feet in turn
// from front to back with one foot low, stand poses keep both feet on the ground under an upright body,
// dances move the hands a lot while the feet stay near the ground.
#include <algorithm>

#include "AnimFixture.h"

using namespace anim_test;
using engine::Vec3;

namespace {

struct Frame {
    Vec3 leftFoot, rightFoot, leftHand, rightHand, head, hips;
};

// Bone positions of a model standing at the origin over two plays of the state, 40 samples.
std::vector<Frame> Trace(const std::string& state) {
    engine::World world;
    engine::AnimationSystem animation(world);
    engine::GameObject& model = Model(world, "Model");
    auto& animator = *model.GetComponent<engine::Animator>();
    const auto& rig = *model.GetComponent<engine::HumanoidRig>();
    animator.Play(state);
    const auto& c = *Shipped().controller;
    const auto& st = c.states[static_cast<size_t>(c.FindState(state))];
    const float length = c.clips[static_cast<size_t>(st.clip)]->length() / st.speed;
    std::vector<Frame> frames;
    for (int i = 0; i < 40; ++i) {
        world.Frame(2 * length / 40);
        auto at = [&](const char* bone) { return rig.bone(bone)->position(); };
        frames.push_back(
            {at("LeftFoot"), at("RightFoot"), at("LeftHand"), at("RightHand"), at("Head"), at("Hips")});
    }
    return frames;
}

float Travel(const std::vector<Frame>& frames, Vec3 Frame::*part) {
    float sum = 0;
    for (size_t i = 1; i < frames.size(); ++i) sum += engine::Distance(frames[i].*part, frames[i - 1].*part);
    return sum / 2;  // per play
}

TEST(ClipShapeTest, RunsSwingTheFeetInTurnWithOneFootLow) {
    for (int k = 1; k <= 6; ++k) {
        const std::string state = "Run " + std::to_string(k);
        const auto frames = Trace(state);
        float leftMin = 1e9f, leftMax = -1e9f;
        for (const Frame& f : frames) {
            leftMin = std::min(leftMin, f.leftFoot.z);
            leftMax = std::max(leftMax, f.leftFoot.z);
            EXPECT_LT(std::min(f.leftFoot.y, f.rightFoot.y), 0.17f) << state << ": both feet high";
            EXPECT_GT(std::min(f.leftFoot.y, f.rightFoot.y), 0.0f) << state << ": a foot under the ground";
            EXPECT_GT(f.head.y - f.hips.y, 0.4f) << state;
            EXPECT_GT(f.head.z, f.hips.z - 0.02f) << state << ": leaning back";
        }
        EXPECT_GT(leftMax - leftMin, 0.5f) << state << ": stride too short";
        // When the left foot is furthest forward the right one is well behind it.
        const auto front = std::max_element(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
            return a.leftFoot.z < b.leftFoot.z;
        });
        EXPECT_LT(front->rightFoot.z, front->leftFoot.z - 0.4f) << state;
    }
}

TEST(ClipShapeTest, StandPosesKeepBothFeetDownUnderAnUprightBody) {
    std::vector<std::string> states = {"Idle", "Stand 8"};
    for (int k = 1; k <= 10; ++k) states.push_back("Pose " + std::to_string(k));
    for (const auto& state : states) {
        for (const Frame& f : Trace(state)) {
            for (const Vec3& foot : {f.leftFoot, f.rightFoot}) {
                EXPECT_GT(foot.y, 0.03f) << state;
                EXPECT_LT(foot.y, 0.13f) << state;
            }
            EXPECT_GT(f.head.y - f.hips.y, 0.4f) << state;
            EXPECT_LT(std::hypot(f.head.x - f.hips.x, f.head.z - f.hips.z), 0.2f) << state;
        }
    }
}

TEST(ClipShapeTest, DancesMoveTheHandsWithTheFeetNearTheGround) {
    for (int k = 1; k <= 4; ++k) {
        const std::string state = "Dance " + std::to_string(k);
        const auto frames = Trace(state);
        for (const Frame& f : frames) {
            for (const Vec3& foot : {f.leftFoot, f.rightFoot}) {
                EXPECT_GT(foot.y, 0.03f) << state;
                EXPECT_LT(foot.y, 0.25f) << state;
            }
            EXPECT_GT(f.head.y - f.hips.y, 0.35f) << state;
        }
        EXPECT_GT(Travel(frames, &Frame::leftHand) + Travel(frames, &Frame::rightHand), 0.6f) << state;
    }
}

}  // namespace
