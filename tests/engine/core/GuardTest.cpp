// The guard: a throwing step is logged as an exception with a stack trace and the frame goes on.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Captures what the log reports through a hook, first while a component throws in its update, then
// for five messages sent directly. Thrower uses a reference that is never assigned, and Counter
// shows that stepping goes on. Both tests remove their hook and restore the echo before the first
// check, so a failed check cannot leave the shared log altered.
struct Thrower : engine::Behaviour<Thrower> {
    engine::Ref<engine::GameObject> missing;
    void Update() override { missing->SetActive(false); }
};
struct Counter : engine::Behaviour<Counter> {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(Guard, ExceptionIsLoggedWithStackAndOtherComponentsStillStep) {
    engine::Log::SetEcho(false);
    std::vector<std::pair<std::string, engine::LogType>> lines;
    std::string stack;
    // The hook writes to locals by reference, so it must be removed before they go out of scope.
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string& st, engine::LogType type) {
        lines.emplace_back(text, type);
        stack = st;
    });
    engine::World world;
    world.CreateObject("thrower").AddComponent<Thrower>();
    // Created after the thrower, so its count shows that the exception did not end the step for
    // later components.
    Counter& counter = world.CreateObject("counter").AddComponent<Counter>();
    world.Advance(2);
    engine::Log::RemoveHook(hook);
    engine::Log::SetEcho(true);

    EXPECT_EQ(counter.updates, 2);
    // Two frames with one throw each give two lines: the thrower is still stepped after its first
    // failure.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, engine::LogType::Exception);
    EXPECT_NE(lines[0].first.find("MissingReferenceException"), std::string::npos);
    EXPECT_NE(stack.find("Update of thrower"), std::string::npos);
    EXPECT_NE(stack.find("engine::World::Frame"), std::string::npos);  // the stack where it was raised
}

TEST(Log, HookReceivesTypeNumbersAndUtf8Text) {
    engine::Log::SetEcho(false);
    std::vector<std::pair<std::string, int>> got;
    const int hook = engine::Log::AddHook(
        [&](const std::string& text, const std::string&, engine::LogType type) { got.emplace_back(text, static_cast<int>(type)); });
    engine::Log::Error("e");
    engine::Log::Assertion("a");
    engine::Log::Warning("没有这个key： 7");
    engine::Log::Info("m");
    engine::Log::Exception("x", "stack");
    engine::Log::RemoveHook(hook);
    engine::Log::SetEcho(true);
    // Pins the numeric value of each log type as well as the order of arrival, so renumbering the
    // enum fails here.
    const std::vector<std::pair<std::string, int>> expected{{"e", 0}, {"a", 1}, {"没有这个key： 7", 2}, {"m", 3}, {"x", 4}};
    EXPECT_EQ(got, expected);
}

}  // namespace
