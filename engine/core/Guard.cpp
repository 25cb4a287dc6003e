/*
 * Turns a caught exception into one log entry by rethrowing it to read its message, preferring the
 * trace an EngineError recorded when it was raised.
 */
#include "engine/core/Guard.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace engine {

void LogCaughtException(std::string_view where, std::exception_ptr error) {
    std::string text;
    std::string stack;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = e.what();
        if (const auto* engineError = dynamic_cast<const EngineError*>(&e)) stack = engineError->RaisedAt();
    } catch (...) {
        text = "unknown exception";
    }
    // Skips the frames of CurrentStackTrace and this function, so the trace starts at the caller.
    if (stack.empty()) stack = CurrentStackTrace(2);
    Log::Exception(text, std::string("  at ") + std::string(where) + "\n" + stack);
}

}  // namespace engine
