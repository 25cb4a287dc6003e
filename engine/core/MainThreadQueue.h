// Work handed to the game's main thread from any other thread: posters append under a lock, and the
// frame runs everything posted so far at one fixed point (after the per-frame steps, before timed
// sequences resume), in the order it was posted, each task through the guard. Process-wide, because
// the threads that post (a Java VM's, a platform's) know no world.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Any thread. The task runs at the next drain on the main thread.
    static void Post(std::function<void()> task);

    // Main thread: runs the tasks posted before this call; those posted while it runs wait for the next.
    static void Drain();

    // Tasks posted and not yet run.
    static size_t Pending();
};

}  // namespace engine
