// The abstract root of the registered singletons (Singleton<T>): a component whose wake step does
// nothing until a subclass makes it register itself.
#pragma once

#include "engine/core/Component.h"

namespace game {

template <class T>
class SingletonBase : public engine::Component {};

}  // namespace game
