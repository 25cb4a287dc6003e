/*
 * Formats log lines, echoes them to standard error and passes them to the registered hooks. The
 * public calls funnel into Write, which takes a snapshot of the shared hook table under its mutex
 * and then works without the lock. Errors and assertions capture their own stack, while exceptions
 * bring one along.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct HookTable {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Hook>> hooks;
    int nextId = 1;
    bool echo = true;
};

HookTable& Table() {
    // Built on first use, so logging from another file's static initialiser finds a ready table.
    static HookTable table;
    return table;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Error: return "[error] ";
        case LogType::Assert: return "[assert] ";
        case LogType::Warning: return "[warning] ";
        case LogType::Log: return "[info] ";
        case LogType::Exception: return "[exception] ";
    }
    return "";
}

// "module(mangled+0x12) [0x...]" -> "module: demangled+0x12"
std::string DemangleFrame(const char* symbol) {
    std::string line = symbol;
    const auto open = line.find('(');
    const auto plus = line.find('+', open);
    // A frame without a symbol name, such as "game(+0x12) [0x...]", has nothing to demangle and is
    // returned as it came.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    // The demangler allocates its result with malloc, hence the std::free deleter. A plain C name
    // such as main gives a non-zero status and keeps the raw line.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name) return line;
    return line.substr(0, open) + ": " + name.get();
}

}  // namespace

std::string CurrentStackTrace(int skipFrames) {
    void* frames[48];
    const int count = backtrace(frames, 48);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string out;
    // Frame 0 is this function itself. When backtrace_symbols fails it returns null, and the
    // result is an empty string.
    for (int i = skipFrames; i < count && symbols; ++i) {
        out += DemangleFrame(symbols.get()[i]);
        out += '\n';
    }
    return out;
}

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace) {
    std::vector<Hook> hooks;
    bool echo;
    {
        std::lock_guard lock(Table().mutex);
        echo = Table().echo;
        // Hooks are copied so they can run after the lock is released: the mutex is not recursive,
        // and a hook that logs or removes itself would otherwise deadlock. A hook removed
        // meanwhile may still get this one message.
        for (auto& [id, hook] : Table().hooks) hooks.push_back(hook);
    }
    if (echo) {
        std::string line = Prefix(type);
        line.append(text);
        line += '\n';
        // Traces of errors and assertions reach the hooks but are not echoed.
        if (type == LogType::Exception && !stackTrace.empty()) line.append(stackTrace);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    const std::string textCopy(text), stackCopy(stackTrace);
    for (auto& hook : hooks) hook(textCopy, stackCopy, type);
}

void Log::Info(std::string_view text) { Write(LogType::Log, text, {}); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text, {}); }
// Two skipped frames, CurrentStackTrace and this function, make the trace begin at the code that
// logged.
void Log::Error(std::string_view text) { Write(LogType::Error, text, CurrentStackTrace(2)); }
void Log::Assertion(std::string_view text) { Write(LogType::Assert, text, CurrentStackTrace(2)); }
void Log::Exception(std::string_view text, std::string_view stackTrace) {
    Write(LogType::Exception, text, stackTrace);
}

int Log::AddHook(Hook hook) {
    std::lock_guard lock(Table().mutex);
    // Ids count up from 1 and are not handed out again on removal, so a stale id removes nothing.
    const int id = Table().nextId++;
    Table().hooks.emplace_back(id, std::move(hook));
    return id;
}

void Log::RemoveHook(int id) {
    std::lock_guard lock(Table().mutex);
    std::erase_if(Table().hooks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(Table().mutex);
    Table().echo = on;
}

}  // namespace engine
