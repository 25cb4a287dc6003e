#include "engine/core/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"

namespace engine {
namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// Guarded by Lock().
std::vector<std::function<void()>>& Posted() {
    static std::vector<std::function<void()>> posted;
    return posted;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
    const std::lock_guard guard(Lock());
    Posted().push_back(std::move(task));
}

void MainThreadQueue::Drain() {
    // Swapped out so that the tasks run without the lock: a task may post, and posters never wait for one.
    static thread_local std::vector<std::function<void()>> running;
    {
        const std::lock_guard guard(Lock());
        running.swap(Posted());
    }
    for (auto& task : running) Guarded("MainThreadQueue", task);
    running.clear();
}

size_t MainThreadQueue::Pending() {
    const std::lock_guard guard(Lock());
    return Posted().size();
}

}  // namespace engine
