// The game's event trace: one JSON object per line, {"t": game seconds, "event": name, ...fields},
// written whole and at once as the event happens, at the end of whatever the file holds, so that a
// killed run keeps every line before the kill and other writers to the same file never cut a line.
// When no trace is open, reporting an event is one null check: the fields are built only when needed.
// A write that fails (a full disk) is logged once and ends the trace; Failed() tells the program so.
#pragma once

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace game {

class Trace {
public:
    using Fields = nlohmann::ordered_json;  // keys stay in the order they are given

    // Starts appending to `file` (created when missing). False, logged, when it cannot be opened.
    static bool Open(const std::filesystem::path& file);
    static void Close();
    static bool IsOpen() { return file_ != nullptr; }
    // A line could not be written since the last Open(): the trace is incomplete.
    static bool Failed() { return failed_; }

    // Reports an event; `fields()` returns a JSON object and is only called while a trace is open.
    template <class MakeFields>
    static void Emit(std::string_view event, MakeFields&& fields) {
        if (!file_) return;
        Write(event, fields());
    }
    static void Emit(std::string_view event) {
        if (!file_) return;
        Write(event, Fields::object());
    }

private:
    static void Write(std::string_view event, const Fields& fields);
    static void Fail(const char* step);
    static inline std::FILE* file_ = nullptr;
    static inline std::filesystem::path path_;
    static inline bool failed_ = false;
};

}  // namespace game
