// Tweens: exact end values, kill without completion, the default ease, the order tweens step in, targets
// that die.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/sched/Ease.h"
#include "tests/support/Frame.h"

namespace {

using testing_support::kFrame;

TEST(Ease, EndPointsAndDefaultHalfway) {
    for (auto e : {engine::Ease::Linear, engine::Ease::InQuad, engine::Ease::OutQuad, engine::Ease::InOutQuad,
                   engine::Ease::InOutSine, engine::Ease::OutBack, engine::Ease::OutCubic}) {
        EXPECT_NEAR(engine::Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(engine::Evaluate(e, 1), 1, 1e-6);
        EXPECT_NEAR(engine::Evaluate(e, 2), 1, 1e-6);  // clamped past the end
    }
    EXPECT_FLOAT_EQ(engine::Evaluate(engine::kDefaultEase, 0.5f), 0.75f);
}

// The pop of the countdown: past the end by a tenth at 58 % of the time, rising before and settling after.
TEST(Ease, OutBackOvershootsByATenthThenSettles) {
    EXPECT_NEAR(engine::Evaluate(engine::Ease::OutBack, 0.58f), 1.1f, 1e-3);
    float previous = 0;
    for (int i = 1; i <= 100; ++i) {
        const float t = i / 100.0f, v = engine::Evaluate(engine::Ease::OutBack, t);
        if (t <= 0.58f) {
            EXPECT_GT(v, previous) << "rising at " << t;
        } else {
            EXPECT_LT(v, previous) << "settling at " << t;
            EXPECT_GE(v, 1.0f) << "from above at " << t;
        }
        EXPECT_LE(v, 1.1f + 1e-3f);
        previous = v;
    }
}

TEST(Tweens, ReachExactEndValuesAndComplete) {
    engine::World world;
    auto& t = world.CreateObject("mover").transform();
    float number = 0.1f;
    int completions = 0;
    world.tweens().To([&] { return number; }, [&](float v) { number = v; }, 0.7f, 0.37f).OnComplete([&] { ++completions; });
    world.tweens().Move(t, {1.1f, -2.3f, 0.7f}, 0.5f);
    world.tweens().Scale(t, {2, 2, 2}, 0.25f);
    world.tweens().Rotate(t, engine::Quat::Euler(0, 170, 0), 0.3f);
    world.Advance(60, kFrame);
    EXPECT_EQ(number, 0.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.position(), (engine::Vec3{1.1f, -2.3f, 0.7f}));
    EXPECT_EQ(t.localScale(), (engine::Vec3{2, 2, 2}));
    EXPECT_LT(engine::Angle(t.rotation(), engine::Quat::Euler(0, 170, 0)), 0.01f);
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

TEST(Tweens, DefaultEaseAtHalfTimeIsThreeQuartersOfTheWay) {
    engine::World world;
    float v = 0;
    world.tweens().To([&] { return v; }, [&](float x) { v = x; }, 100.0f, 1.0f);
    world.Frame(0.5f);
    EXPECT_NEAR(v, 75.0f, 1e-3);
}

// A counter that counts up: whole numbers only, never going back, the nearest integer of the eased value,
// the exact end, and values near the ends of int's range without overflow.
TEST(Tweens, IntegerTweenRoundsEachStepAndEndsOnTheEnd) {
    struct Case {
        int start, end;
    };
    for (const Case c : {Case{100, 190}, Case{190, 100}, Case{-2147483647, 2147483600}}) {
        engine::World world;
        int v = c.start;
        std::vector<int> seen;
        world.tweens().To([&] { return v; }, [&](int x) { v = x; seen.push_back(x); }, c.end, 1.5f);
        world.Frame(0.75f);
        const double eased = c.start + (static_cast<double>(c.end) - c.start) * 0.75;
        EXPECT_EQ(v, static_cast<int>(std::lround(eased))) << c.start << " to " << c.end;
        world.Advance(60, 1.0f / 60.0f);
        EXPECT_EQ(v, c.end);
        EXPECT_TRUE(c.end > c.start ? std::is_sorted(seen.begin(), seen.end())
                                    : std::is_sorted(seen.rbegin(), seen.rend()));
    }
}

TEST(Tweens, KillStopsWithoutCompletingAndFromStartsAtTheValue) {
    engine::World world;
    float v = 5;
    bool completed = false;
    auto tween = world.tweens().To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).OnComplete([&] { completed = true; });
    world.Advance(10, kFrame);
    tween.Kill();
    const float killedAt = v;
    world.Advance(120, kFrame);
    EXPECT_FALSE(completed);
    EXPECT_EQ(v, killedAt);
    EXPECT_FALSE(tween.IsActive());

    float h = 3;
    world.tweens().To([&] { return h; }, [&](float x) { h = x; }, -1.0f, 1.0f).From();
    EXPECT_EQ(h, -1.0f);
    world.Advance(120, kFrame);
    EXPECT_EQ(h, 3.0f);
}

TEST(Tweens, StepInSlotOrderAndOneStartedMeanwhileWaitsForTheNextFrame) {
    engine::World world;
    std::vector<std::string> steps;
    const auto start = [&](std::string name, float duration) {
        return world.tweens().To([] { return 0.0f; }, [&steps, name](float) { steps.push_back(name); }, 1.0f,
                                 duration);
    };
    engine::Tween quick = start("quick", 0.01f);
    engine::Tween killed = start("killed", 10);
    start("long", 10);
    // The quick one ends on the first frame and a killed one with it; the new tweens take their slots, the
    // last freed first, and step in the order of the slots.
    quick.OnComplete([&] {
        killed.Kill();
        start("next", 10);
    });
    world.Frame(kFrame);
    EXPECT_EQ(steps, (std::vector<std::string>{"quick", "long"}));
    steps.clear();
    start("last", 10);
    world.Frame(kFrame);
    EXPECT_EQ(steps, (std::vector<std::string>{"last", "next", "long"}));
    EXPECT_EQ(world.tweens().ActiveCount(), 3u);
}

TEST(Tweens, LocalHeightTweenEndsSilentlyWhenTargetDies) {
    engine::World world;
    auto& go = world.CreateObject("platform");
    go.transform().SetLocalPosition({1, -1, 2});
    bool completed = false;
    world.tweens().LocalMoveY(go.transform(), 0, 1.0f).OnComplete([&] { completed = true; });
    world.Advance(30, kFrame);
    EXPECT_GT(go.transform().localPosition().y, -1.0f);
    EXPECT_EQ(go.transform().localPosition().x, 1.0f);
    world.DestroyImmediate(go);
    world.Advance(60, kFrame);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

}  // namespace
