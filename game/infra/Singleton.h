// A component type whose one instance registers itself: a subclass stores itself in s_Instance when it
// wakes, and Instance() returns whatever was stored, possibly nothing; it never searches or creates.
// A destroyed registered component reads as absent.
#pragma once

#include "engine/core/Component.h"
#include "game/infra/SingletonBase.h"

namespace game {

template <class T>
class Singleton : public engine::Behaviour<T, SingletonBase<Singleton<T>>> {
public:
    static engine::Ref<T> Instance() { return s_Instance; }

protected:
    static inline engine::Ref<T> s_Instance;
};

}  // namespace game
