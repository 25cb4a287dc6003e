// Timed sequences: waits in game time, stop by name or owner, errors end only their own sequence.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/Frame.h"

namespace {

using engine::Sequence;
using engine::WaitForSeconds;

// Holds the sequences under test. They leave their traces in marks, as game times, and in steps,
// as a count of loop passes, which the tests read back.
struct Host : engine::Behaviour<Host> {
    std::vector<double> marks;
    int steps = 0;

    // The waits add up to 0.3 + 3.0 + 4 * 1.0 + 3.3 = 10.6 seconds between the two marks.
    Sequence Round() {
        marks.push_back(engine::Time::timeAsDouble());
        co_await WaitForSeconds(0.3f);
        co_await WaitForSeconds(3.0f);
        for (int i = 0; i < 4; ++i) co_await WaitForSeconds(1.0f);
        co_await WaitForSeconds(3.3f);
        marks.push_back(engine::Time::timeAsDouble());
    }
    // Counts before it waits, so starting it already makes one step and n frames later it stands
    // at n + 1. It never ends by itself.
    Sequence Forever() {
        for (;;) {
            ++steps;
            co_await engine::NextFrame{};
        }
    }
    // Waiting first puts the throw into a later frame, while the world is advancing, and not into
    // the StartCoroutine call.
    Sequence Failing() {
        co_await engine::NextFrame{};
        throw std::runtime_error("broken step");
    }
    Sequence Nested() {
        marks.push_back(engine::Time::timeAsDouble());
        co_await Round();
        marks.push_back(engine::Time::timeAsDouble());
    }
};

using testing_support::kFrame;

TEST(Sequences, RoundOfWaitsCompletesAtTenPointSixSecondsWithinOneFrame) {
    engine::World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    host.StartCoroutine(host.Round());
    for (int i = 0; i < 60 * 12; ++i) world.Frame(kFrame);
    ASSERT_EQ(host.marks.size(), 2u);
    // Seven waits may together be late by one frame at most. If each wait were rounded up to a
    // whole frame, the lateness could add up past that.
    EXPECT_NEAR(host.marks[1] - host.marks[0], 10.6, kFrame + 1e-6);
}

TEST(Sequences, FirstStepRunsAtOnceAndNestedSequenceRunsInside) {
    engine::World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    host.StartCoroutine(host.Nested());
    EXPECT_EQ(host.marks.size(), 2u);  // Nested's first mark and Round's first mark
    for (int i = 0; i < 60 * 12; ++i) world.Frame(kFrame);
    EXPECT_EQ(host.marks.size(), 4u);
}

TEST(Sequences, StoppingANameStopsExactlyThoseSequences) {
    engine::World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    Host& other = world.CreateObject("other").AddComponent<Host>();
    host.StartCoroutine(host.Forever(), "walk");
    host.StartCoroutine(host.Forever(), "walk");
    host.StartCoroutine(host.Forever(), "talk");
    other.StartCoroutine(other.Forever(), "walk");
    world.Advance(1);
    // Three sequences make one step each at their start and one in the frame: 3 + 3 = 6.
    EXPECT_EQ(host.steps, 6);
    host.StopCoroutine("walk");
    world.Advance(1);
    EXPECT_EQ(host.steps, 7);   // only "talk" went on
    EXPECT_EQ(other.steps, 3);  // another component's "walk" is untouched
}

TEST(Sequences, DestroyingOrDeactivatingTheOwnerStopsItsSequences) {
    engine::World world;
    Host& a = world.CreateObject("a").AddComponent<Host>();
    Host& b = world.CreateObject("b").AddComponent<Host>();
    a.StartCoroutine(a.Forever());
    b.StartCoroutine(b.Forever());
    world.DestroyImmediate(a.gameObject());
    b.gameObject().SetActive(false);
    // Switching the object on again must not bring the sequence back, so b stays at the one step
    // made when it started.
    b.gameObject().SetActive(true);
    world.Advance(3);
    EXPECT_EQ(b.steps, 1);
    EXPECT_EQ(world.scheduler().RunningCount(), 0u);
}

TEST(Sequences, WhatTheSchedulerRunsForAComponentEndsWithIt) {
    // Started on the scheduler itself rather than through the component, for a child of a destroyed object
    // and for a deactivated one.
    engine::World world;
    Host& parent = world.CreateObject("parent").AddComponent<Host>();
    Host& child = world.CreateObject("child", &parent.transform()).AddComponent<Host>();
    Host& hidden = world.CreateObject("hidden").AddComponent<Host>();
    int calls = 0;
    world.scheduler().Start(&child, child.Forever());
    // Still pending when the parent is destroyed; the 60 frames afterwards give it the chance to
    // fire wrongly.
    world.scheduler().Invoke(&child, "Later", 0.5f, [&] { ++calls; });
    world.scheduler().Start(&hidden, hidden.Forever());
    world.Advance(1);
    world.DestroyImmediate(parent.gameObject());
    hidden.gameObject().SetActive(false);
    world.Advance(60);
    EXPECT_EQ(calls, 0);
    // One step at the start and one in the single frame before it was hidden.
    EXPECT_EQ(hidden.steps, 2);
    EXPECT_EQ(world.scheduler().RunningCount(), 0u);
}

TEST(Sequences, ExceptionIsLoggedAndEndsOnlyThatSequence) {
    // The exception is expected, so it is kept out of the test's output; echo is process-wide
    // state and is switched back on below.
    engine::Log::SetEcho(false);
    int exceptions = 0;
    const int hook = engine::Log::AddHook([&](const std::string&, const std::string&, engine::LogType t) {
        exceptions += t == engine::LogType::Exception;
    });
    engine::World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    host.StartCoroutine(host.Failing());
    host.StartCoroutine(host.Forever());
    world.Advance(5);
    // The hook refers to a local counter, so it has to go before that counter does.
    engine::Log::RemoveHook(hook);
    engine::Log::SetEcho(true);
    EXPECT_EQ(exceptions, 1);
    // One step at the start plus five frames: the neighbour's exception cost this sequence
    // nothing.
    EXPECT_EQ(host.steps, 6);
    EXPECT_EQ(world.scheduler().RunningCount(), 1u);
}

TEST(DelayedCalls, RunOnceWhenDueAndCancelByName) {
    engine::World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    std::vector<double> calls;
    host.Invoke("ShowWin", 1.5f, [&] { calls.push_back(engine::Time::timeAsDouble()); });
    // The -1 is a marker: had the cancelled call run, it would show up as an extra entry in calls.
    host.Invoke("InvokeDestory", 1.0f, [&] { calls.push_back(-1); });
    EXPECT_TRUE(host.IsInvoking("ShowWin"));
    host.CancelInvoke("InvokeDestory");
    world.Advance(120);
    ASSERT_EQ(calls.size(), 1u);
    // The absolute time can be compared with the delay because the call was made before the new
    // world's first frame.
    EXPECT_NEAR(calls[0], 1.5, 1e-4);
    EXPECT_FALSE(host.IsInvoking("ShowWin"));
}

}  // namespace
