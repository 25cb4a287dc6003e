// The animator's state machine on the shipped controller: triggers pick states through the integer
// variants, a reset trigger changes nothing, a trigger waits until a transition takes it, Play jumps at
// once, replay mode holds still, and a template copy starts afresh.
#include <functional>

#include "AnimFixture.h"

using namespace anim_test;
using engine::Animator;

namespace {

// Runs an animator on a model in a small world of its own and steps it by hand. Play takes effect
// inside the call, while triggers and integers are just stored and weighed by the transitions on
// the next frame, so a test sets parameters, calls Frames and then reads the state. Warnings
// logged meanwhile are gathered through a log hook for the tests to count and search.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        engine::Log::SetEcho(false);
        // The hook captures this and is added after the members are built, so warnings from
        // building the model are not recorded.
        hook_ =
            engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Warning) warnings.push_back(text);
            });
    }
    // Runs before the members are destroyed, so nothing logged while the world is torn down can
    // reach the warnings list after it is gone.
    ~AnimatorTest() override { engine::Log::RemoveHook(hook_); }

    // Steps are a fixed 1/60 s, so frame counts stand for times: 30 frames are half a second.
    void Frames(int n) { world.Advance(n, 1.0f / 60); }

    // The order of these members matters: the animation system and the model are built in the
    // world, and the animator is looked up on the model.
    engine::World world;
    engine::AnimationSystem animation{world};
    engine::GameObject& model = Model(world, "Bot");
    Animator& animator = *model.GetComponent<Animator>();
    std::vector<std::string> warnings;

private:
    int hook_ = 0;
};

TEST_F(AnimatorTest, TriggersAndIntegersChooseTheVariant) {
    struct Case {
        const char* trigger;
        const char* integer;
        int value;
        const char* state;
    };
    std::vector<Case> cases;
    static std::vector<std::string> names;  // keeps the state names alive for the table
    names.clear();
    // The table keeps c_str() pointers into these strings, and a growing vector would move them
    // and leave the pointers dangling. The loops add 4 + 9 + 4 = 17 names, which fit in the 20
    // reserved.
    names.reserve(20);
    for (int k = 1; k <= 4; ++k)
        cases.push_back({"IsRun", "RunType", k, names.emplace_back("Run " + std::to_string(k)).c_str()});
    for (int k = 1; k <= 9; ++k)
        cases.push_back(
            {"IsStandPose", "StandPoseType", k, names.emplace_back("Pose " + std::to_string(k)).c_str()});
    for (int k = 1; k <= 4; ++k)
        cases.push_back(
            {"IsDance", "DanceType", k, names.emplace_back("Dance " + std::to_string(k)).c_str()});
    cases.push_back({"IsStand", nullptr, 0, "Idle"});

    for (const Case& c : cases) {
        // Pose 10 is not among the expected states, so a case cannot pass by staying where it
        // started.
        animator.Play("Pose 10");
        animator.SetTrigger(c.trigger);
        // The integer may follow the trigger, because neither is looked at before the frame below.
        if (c.integer) animator.SetInteger(c.integer, c.value);
        Frames(1);
        EXPECT_EQ(animator.currentStateName(), c.state) << c.trigger << " " << c.value;
        EXPECT_FALSE(animator.GetBool(c.trigger)) << "the transition takes its trigger";
        EXPECT_TRUE(animator.IsInTransition());
        Frames(30);  // the blend is over
        EXPECT_FALSE(animator.IsInTransition());
        EXPECT_EQ(animator.currentStateName(), c.state);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AnimatorTest, TriggerResetBeforeTheTransitionChangesNothing) {
    animator.SetTrigger("IsRun");
    animator.SetInteger("RunType", 2);
    animator.ResetTrigger("IsRun");
    Frames(5);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_FALSE(animator.IsInTransition());
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionTakesIt) {
    animator.SetTrigger("IsRun");
    animator.SetInteger("RunType", 0);  // no run has number 0
    Frames(20);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_TRUE(animator.GetBool("IsRun"));
    // The trigger is not set again: the one left over from above meets the matching number now,
    // and the next frame takes it.
    animator.SetInteger("RunType", 4);
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Run 4");
    EXPECT_FALSE(animator.GetBool("IsRun"));
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndARepeatedTriggerRestartsTheState) {
    animator.Play("Run 6");
    EXPECT_EQ(animator.currentStateName(), "Run 6");
    EXPECT_FALSE(animator.IsInTransition());
    // The second argument is a share of the clip, not seconds. No frame runs before the check, so
    // exactly 0.5 is read back.
    animator.Play("Stand 8", 0.5f);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);

    animator.SetTrigger("IsRun");
    animator.SetInteger("RunType", 2);
    // Long enough for the run to have played on well past its start, which gives the restart below
    // a later time to be compared with.
    Frames(30);
    ASSERT_EQ(animator.currentStateName(), "Run 2");
    const float before = animator.normalizedTime();
    // RunType is still 2, so the trigger alone sends the machine back into the state it is in.
    animator.SetTrigger("IsRun");
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Run 2");
    EXPECT_LT(animator.normalizedTime(), before);

    // An unknown state leaves the current one playing and costs one warning.
    animator.Play("Jump");
    EXPECT_EQ(animator.currentStateName(), "Run 2");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no state \"Jump\""), std::string::npos);
}

TEST_F(AnimatorTest, ReplayModeHoldsTheMachineStillUntilItEnds) {
    animator.Play("Dance 1");
    Frames(10);
    animator.StartPlayback();
    const float held = animator.normalizedTime();
    // Set while the machine is held, the trigger is kept rather than lost, and it fires on the
    // first frame after StopPlayback.
    animator.SetTrigger("IsStand");
    Frames(10);
    EXPECT_EQ(animator.currentStateName(), "Dance 1");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), held);
    animator.StopPlayback();
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownParametersAreWarnedAndIgnored) {
    animator.SetTrigger("Jump");
    animator.SetInteger("Speed", 3);
    EXPECT_EQ(animator.GetInteger("Speed"), 0);
    Frames(2);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    // One warning for each of the three calls, the GetInteger inside the check included; the two
    // frames add none.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("'Bot'"), std::string::npos);
    EXPECT_NE(warnings[0].find("no parameter \"Jump\""), std::string::npos);
}

TEST_F(AnimatorTest, PosesTheRigWithTheClipAndBlendsIntoIt) {
    engine::HumanoidRig& rig = *model.GetComponent<engine::HumanoidRig>();
    const engine::Transform& arm = *rig.bone("RightUpperArm");
    animator.Play("Pose 3");
    Frames(1);
    // Clips and states are named apart: the state "Pose 3" plays the clip "Pose3".
    const engine::AnimationClip& clip = *Shipped().clips.at("Pose3");
    const auto& track = *std::find_if(clip.rotations().begin(), clip.rotations().end(),
                                      [](const auto& t) { return t.bone == "RightUpperArm"; });
    // Play starts the clip at zero and one frame has run, so the bone must match the clip sampled
    // directly at 1/60 s.
    EXPECT_LT(engine::Angle(arm.localRotation(), clip.Sample(track, 1.0f / 60)), 0.01f);
    // The point lies 0.3 down the bone's own y axis, below the shoulder in an unturned arm; it
    // comes out above the shoulder when the arm is raised.
    EXPECT_GT(arm.TransformPoint({0, -0.3f, 0}).y, arm.position().y);  // the waving hand is up

    // Into the idle pose over the blend: part of the way after half of it, all the way after it.
    animator.SetTrigger("IsStand");
    Frames(1);
    // Measured one frame into the blend, while the arm is still close to the wave. Seven frames
    // later its turn must have shrunk by over a fifth, and after thirty more just the small turn
    // of the idle pose may remain.
    const float start = engine::Angle(arm.localRotation(), engine::Quat::Identity());
    Frames(7);
    const float half = engine::Angle(arm.localRotation(), engine::Quat::Identity());
    Frames(30);
    EXPECT_LT(half, start * 0.8f);
    EXPECT_LT(engine::Angle(arm.localRotation(), engine::Quat::Identity()), 15.0f);
}

TEST_F(AnimatorTest, TemplateCopyStartsInTheDefaultStateWithItsOwnBones) {
    animator.Play("Pose 4");
    animator.SetInteger("DanceType", 3);
    // The model is switched off before it is copied, so the copy is switched on by hand before its
    // state is read.
    model.SetActive(false);
    engine::GameObject& copy = world.Instantiate(model);
    copy.SetActive(true);
    Animator& copied = *copy.GetComponent<Animator>();
    EXPECT_EQ(copied.currentStateName(), "Idle");
    EXPECT_EQ(copied.GetInteger("DanceType"), 0);
    EXPECT_EQ(copied.ClipNames(), animator.ClipNames());
    copied.Play("Dance 2");
    Frames(10);
    engine::HumanoidRig& rig = *copy.GetComponent<engine::HumanoidRig>();
    EXPECT_TRUE(rig.bone("Hips")->IsChildOf(copy.transform()));
    // A clearly turned chest shows that the copied animator drives the bones under the copy, the
    // original being inactive.
    EXPECT_GT(engine::Angle(rig.bone("Chest")->localRotation(), engine::Quat::Identity()), 10.0f);
}

}  // namespace
