// The compiled com.matchfall.bridge.NativeInvocationHandler, built from its Java source with the
// engine, so a VM that lacks it (the desktop's embedded one) is given it without any file at run time.
#pragma once

#include <cstddef>

namespace engine {

extern const unsigned char kNativeInvocationHandlerClass[];
extern const size_t kNativeInvocationHandlerClassSize;

}  // namespace engine
