// Work handed to the main thread: it runs at one point of the frame (after the per-frame steps, before
// timed sequences resume), on the draining thread, once, in posting order; a failing task is logged and
// the rest still run.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"

namespace {

using engine::MainThreadQueue;

// Drives the static task queue in two ways: through World::Advance, to see where in a frame tasks
// run, and through direct Drain calls, to see how it handles threads and failures. The component
// here writes "update" and "sequence" into a list that the first test's tasks also append to, so
// the list's order is the order of the frame. The order pointer must be set before the first
// frame, because Update dereferences it unchecked. The queue belongs to the whole process, so each
// test drains what it posts.
struct Recorder : engine::Behaviour<Recorder> {
    std::vector<std::string>* order = nullptr;
    void Update() override { order->push_back("update"); }
    engine::Sequence EveryFrame() {
        for (;;) {
            co_await engine::NextFrame{};
            order->push_back("sequence");
        }
    }
};

TEST(MainThreadQueue, RunsBetweenThePerFrameStepsAndTheSequencesAndPostsOfATaskWaitForTheNextFrame) {
    engine::World world;
    std::vector<std::string> order;
    Recorder& recorder = world.CreateObject("recorder").AddComponent<Recorder>();
    recorder.order = &order;
    recorder.StartCoroutine(recorder.EveryFrame());
    recorder.Invoke("Later", 0.0f, [&] { order.push_back("delayed"); });
    // A warm-up frame gets the zero-delay call out of the way; the lists expected below hold no
    // "delayed".
    world.Advance(1);
    order.clear();

    MainThreadQueue::Post([&] {
        order.push_back("task");
        MainThreadQueue::Post([&] { order.push_back("posted by a task"); });
    });
    EXPECT_EQ(order, std::vector<std::string>{});
    world.Advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "task", "sequence"}));
    // The nested post is still waiting: a drain takes on no work that its own tasks add, so a task
    // that reposts itself cannot keep a frame from ending.
    EXPECT_EQ(MainThreadQueue::Pending(), 1u);
    world.Advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "task", "sequence", "update", "posted by a task", "sequence"}));
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}

TEST(MainThreadQueue, TasksOfManyThreadsRunOnceEachOnTheDrainingThreadInEachThreadsOrder) {
    constexpr int kThreads = 4, kTasks = 5000;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Needs no lock: tasks append to it on the draining thread, which is also the one that counts
    // the entries.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            // The task captures t and i by value because it runs later, when the loop has moved
            // on.
            for (int i = 0; i < kTasks; ++i)
                MainThreadQueue::Post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[t].push_back(i);
                });
        });
    // Drains while the posters are still busy, as frames would.
    size_t drained = 0;
    while (drained < size_t{kThreads} * kTasks) {
        MainThreadQueue::Drain();
        drained = 0;
        for (const auto& s : seen) drained += s.size();
    }
    for (auto& p : posters) p.join();
    // With the posters joined nothing new can arrive. A duplicate still queued would run here and
    // show up in the comparison below.
    MainThreadQueue::Drain();

    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
    std::vector<int> expected(kTasks);
    for (int i = 0; i < kTasks; ++i) expected[i] = i;
    // Equality with 0..4999 rules out a lost, repeated or reordered task within one thread. How
    // the threads interleave is left open.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], expected) << "thread " << t;
}

TEST(MainThreadQueue, AFailingTaskIsLoggedAsAnExceptionAndTheOthersStillRun) {
    engine::Log::SetEcho(false);
    std::vector<std::string> exceptions;
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Exception) exceptions.push_back(text);
    });
    int ran = 0;
    MainThreadQueue::Post([&] { ++ran; });
    MainThreadQueue::Post([] { throw std::runtime_error("answer handler broke"); });
    MainThreadQueue::Post([&] { ++ran; });
    MainThreadQueue::Drain();
    // The hook holds a reference to the local vector, so it has to go before the test returns.
    engine::Log::RemoveHook(hook);
    engine::Log::SetEcho(true);
    EXPECT_EQ(ran, 2);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("answer handler broke"), std::string::npos);
}

}  // namespace
