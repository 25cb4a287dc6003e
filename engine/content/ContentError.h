// What is wrong with a content file, and where: the file as content names it, the object path inside
// that file and the field. Loaders never throw; they return these, and the game refuses to start with
// them (exit code 3) after logging every one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The exit code of a game that stops before its first frame because its content is wrong.
inline constexpr int kContentErrorExitCode = 3;

struct ContentError {
    std::string file;     // e.g. "content/scene/game.json"
    std::string object;   // e.g. "Arena/Board_3", empty for a fault of the file itself
    std::string field;    // e.g. "GameManager.readyRunTime", empty for a fault of the object itself
    std::string message;  // what is wrong, in a form the content author can act on

    // "file: object: field: message", leaving out the empty parts.
    std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

// One error per line.
std::string Describe(const ContentErrors& errors);
// Logs every error as an error line of the engine's log.
void LogContentErrors(const ContentErrors& errors);

// The candidate closest to a misspelt name (edit distance, ignoring case), or empty when none is close.
std::string_view NearestName(std::string_view name, const std::vector<std::string_view>& candidates);
// " (did you mean 'x'?)" or empty.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates);

}  // namespace engine
