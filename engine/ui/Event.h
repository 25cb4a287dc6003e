// An event of the UI: a list of listeners added and removed at run time (onClick.AddListener(fn)).
// Invoke calls each listener through the engine's guard, on a snapshot of the list, so a failing
// listener neither stops the others nor the game, and listeners may add or remove listeners.
// The list is shared with the snapshots and copied only when changed under one, so an Invoke makes
// no copy. Copies start empty: a template copy must not call back into the original's owners.
#pragma once

#include <functional>
#include <memory>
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
        Writable().emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(int id) {
        if (listeners_) std::erase_if(Writable(), [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.reset(); }
    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

    void Invoke(const Args&... args) {
        const std::shared_ptr<const List> snapshot = listeners_;
        if (!snapshot) return;
        for (const auto& [id, listener] : *snapshot) Guarded("UI event listener", [&] { listener(args...); });
    }

private:
    using List = std::vector<std::pair<int, Listener>>;

    // The list to change: a fresh copy while an Invoke still walks the current one.
    List& Writable() {
        if (!listeners_) {
            listeners_ = std::make_shared<List>();
        } else if (listeners_.use_count() > 1) {
            listeners_ = std::make_shared<List>(*listeners_);
        }
        return *listeners_;
    }

    std::shared_ptr<List> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
