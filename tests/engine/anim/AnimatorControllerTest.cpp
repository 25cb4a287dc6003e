// Controller features the shipped content does not use yet: exit times, bool and float conditions, any-
// state transitions that may not restart their own state or wait for no trigger, and a clip that plays
// once and holds its end.
#include <nlohmann/json.hpp>

#include "AnimFixture.h"

using namespace anim_test;

namespace {

class SmallController : public ::testing::Test {
protected:
    SmallController() {
        engine::Log::SetEcho(false);
        auto clip = [](const char* name, bool loop, float armAngle) {
            auto parsed = engine::AnimationClip::Parse(
                nlohmann::json{{"name", name},
                               {"length", 1.0},
                               {"loop", loop},
                               {"rotations", {{"LeftUpperArm", {{0, 0, 0, 0}, {1.0, 0, 0, armAngle}}}}}},
                name);
            if (!parsed) throw std::runtime_error(parsed.error());
            return std::make_shared<const engine::AnimationClip>(std::move(parsed).value());
        };
        clips["Rest"] = clip("Rest", true, 0);
        clips["Salute"] = clip("Salute", false, -90);
        const auto controller = engine::AnimatorController::Parse(nlohmann::json::parse(R"({
            "parameters": {"Waving": "bool", "Speed": "float", "Again": "trigger"},
            "defaultState": "Rest",
            "states": [{"name": "Rest", "clip": "Rest"}, {"name": "Salute", "clip": "Salute", "speed": 2},
                       {"name": "Hurry", "clip": "Rest"}],
            "anyState": [{"to": "Salute", "when": ["Again"], "toSelf": false},
                         {"to": "Hurry", "when": ["Speed > 5"], "toSelf": false}],
            "transitions": [{"from": "Rest", "to": "Salute", "when": ["Waving"]},
                            {"from": "Salute", "to": "Rest", "exitTime": 1.0, "when": ["!Waving"], "blend": 0.1},
                            {"from": "Rest", "to": "Hurry", "when": ["Speed > 2.5"]}]})"),
                                                                  "small", clips);
        if (!controller) throw std::runtime_error(controller.error());
        model.GetComponent<engine::Animator>()->SetController(controller.value());
    }
    void Frames(int n) { world.Advance(n, 1.0f / 60); }

    engine::World world;
    engine::AnimationSystem animation{world};
    engine::AnimatorController::ClipSet clips;
    engine::GameObject& model = Model(world, "Model");
    engine::Animator& animator = *model.GetComponent<engine::Animator>();
};

TEST_F(SmallController, ExitTimeWaitsForTheClipAndBoolsAndFloatsDecide) {
    animator.SetBool("Waving", true);
    Frames(1);
    ASSERT_EQ(animator.currentStateName(), "Salute");
    animator.SetBool("Waving", false);
    // Twice as fast: half a second to its end, and only then back to rest, blending from its last pose.
    Frames(28);
    EXPECT_EQ(animator.currentStateName(), "Salute");
    Frames(2);
    EXPECT_EQ(animator.currentStateName(), "Rest");
    const auto* arm = model.GetComponent<engine::HumanoidRig>()->bone("LeftUpperArm");
    EXPECT_NEAR(arm->localEulerAngles().z, 270.0f, 1.0f);
    Frames(10);
    EXPECT_NEAR(arm->localEulerAngles().z, 0.0f, 1.0f);

    animator.SetFloat("Speed", 2.0f);
    Frames(2);
    EXPECT_EQ(animator.currentStateName(), "Rest");
    animator.SetFloat("Speed", 3.0f);
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Hurry");
}

TEST_F(SmallController, AnyStateTransitionMayRefuseToRestartItsState) {
    animator.SetTrigger("Again");
    Frames(10);
    ASSERT_EQ(animator.currentStateName(), "Salute");
    const float t = animator.normalizedTime();
    animator.SetTrigger("Again");
    Frames(1);
    EXPECT_GT(animator.normalizedTime(), t);  // not restarted
    EXPECT_TRUE(animator.GetBool("Again"));   // and the trigger waits
}

TEST_F(SmallController, AnyStateTransitionsWithoutATriggerFireTooAndKeepTheirOrder) {
    animator.Play("Salute");
    animator.SetFloat("Speed", 6.0f);
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Hurry");  // no trigger set: the float alone decides
    animator.SetTrigger("Again");
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Salute");  // the transition listed first wins
    EXPECT_FALSE(animator.GetBool("Again"));
}

}  // namespace
