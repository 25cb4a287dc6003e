// The engine's log: information, warning, error, exception and assertion lines, UTF-8 throughout.
// Every line goes to standard error (unless silenced) and to every registered message hook, on the
// thread that logged it; hooks receive the text, a stack trace and the type number.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Type numbers as message hooks receive them.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
public:
    using Hook = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Assertion(std::string_view text);
    // An exception caught by the guard: its message and the stack where it was raised (or caught).
    static void Exception(std::string_view text, std::string_view stackTrace);

    // Returns an id for RemoveHook. Hooks run in the order they were added.
    static int AddHook(Hook hook);
    static void RemoveHook(int id);

    // Standard-error echo; tests and benchmarks switch it off to keep their output readable.
    static void SetEcho(bool on);

private:
    static void Write(LogType type, std::string_view text, std::string_view stackTrace);
};

// The current call stack, one frame per line, demangled where possible.
std::string CurrentStackTrace(int skipFrames = 1);

}  // namespace engine
