// The base of the declared object pools (Spawner, SpawnerBreeder): it keeps no instance, and its
// accessor answers with nothing, since no part of the game uses the pools.
#pragma once

#include "engine/core/Component.h"

namespace game {

template <class T>
class MonoSingletonExt : public engine::Behaviour<T> {
public:
    static engine::Ref<T> instance() { return {}; }
    virtual void Init() {}
};

}  // namespace game
