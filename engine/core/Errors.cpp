/*
 * Captures the call stack while an engine error is constructed.
 */
#include "engine/core/Errors.h"

#include "engine/core/Log.h"

namespace engine {

EngineError::EngineError() : stack_(CurrentStackTrace(3)) {}

}  // namespace engine
