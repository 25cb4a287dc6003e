// A component seen as a T: a component class, or an interface a component class may implement. Lookups
// by type run every frame in places, so the cast is cheap: a final component class is told by its type
// alone, and otherwise the classes once seen not to be a T are remembered, so that a search over many
// components casts only the candidates. Whether a class is a T never changes, in any world.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <unordered_set>

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        thread_local std::unordered_set<const std::type_info*> notT;
        const std::type_info* type = &typeid(*c);
        if (notT.contains(type)) return nullptr;
        T* t = dynamic_cast<T*>(c);
        if (!t) notT.insert(type);
        return t;
    }
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
