// A UI event's listeners may change the list while it is raised: that raise still calls exactly the
// listeners it started with, the next one sees the change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Event.h"

namespace engine {
namespace {

TEST(Event, ChangesMadeDuringARaiseApplyFromTheNextRaise) {
    Event<int> event;
    std::vector<std::string> calls;
    int second = 0;
    int added = 0;
    event.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        if (v == 1) {
            event.RemoveListener(second);
            added = event.AddListener([&](int w) { calls.push_back("added " + std::to_string(w)); });
        }
    });
    second = event.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "added 2"}));
    EXPECT_EQ(event.listenerCount(), 2u);

    // A listener that clears the list runs to its end, and so do the others of that raise.
    calls.clear();
    event.RemoveListener(added);
    event.AddListener([&](int v) {
        event.RemoveAllListeners();
        calls.push_back("clearing " + std::to_string(v));
    });
    event.AddListener([&](int v) { calls.push_back("last " + std::to_string(v)); });
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "clearing 3", "last 3"}));
    EXPECT_EQ(event.listenerCount(), 0u);

    // A copy starts with no listeners and does not share the original's.
    event.AddListener([&](int v) { calls.push_back("original " + std::to_string(v)); });
    Event<int> copy(event);
    calls.clear();
    copy.Invoke(4);
    EXPECT_TRUE(calls.empty());
    copy.AddListener([&](int) {});
    EXPECT_EQ(event.listenerCount(), 1u);
}

}  // namespace
}  // namespace engine
