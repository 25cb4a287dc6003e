// An event of the UI: a list of listeners added and removed at run time (onClick.AddListener(fn)).
// Invoke calls each listener through the engine's guard, on a snapshot of the list, so a failing
// listener neither stops the others nor the game, and listeners may add or remove listeners.
// Copies start empty: a template copy must not call back into the original's owners.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(const Args&... args) {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot) Guarded("UI event listener", [&] { listener(args...); });
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
