// The one guard every callback of the engine runs through: an exception is logged as an exception with
// its stack trace and the caller goes on, so a failing component never ends the game.
#pragma once

#include <exception>
#include <string_view>
#include <utility>

namespace engine {

void LogCaughtException(std::string_view where, std::exception_ptr error);

// Runs f(); returns false when it threw (already logged).
template <class F>
bool Guarded(std::string_view where, F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        LogCaughtException(where, std::current_exception());
        return false;
    }
}

}  // namespace engine
