// The live (enabled, in an active object) components of one kind, in the order they were enabled, for
// the renderer and the camera brain to walk without searching the scene. A component joins in its
// enable step and leaves in its disable step, which the world always runs before destroying it.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class LiveList {
public:
    static void Add(T* c) { list_.push_back(c); }
    static void Remove(T* c) {
        const auto it = std::find(list_.begin(), list_.end(), c);
        if (it != list_.end()) list_.erase(it);
    }
    static const std::vector<T*>& All() { return list_; }

private:
    static inline std::vector<T*> list_;
};

}  // namespace engine
