// The per-user data folder that holds the preference store and the log file: $XDG_DATA_HOME/matchfall
// when that variable names an absolute path, else ~/.local/share/matchfall. An override (the command
// line's --data-dir) replaces it for the rest of the run. Resolving never creates the folder.
#pragma once

#include <filesystem>

namespace engine {

class DataFolder {
public:
    // The folder in force: the override when set, else the per-user default.
    static std::filesystem::path Path();
    // The per-user default, read from the environment at each call.
    static std::filesystem::path Default();

    static void SetOverride(const std::filesystem::path& folder);
    static void ClearOverride();
};

}  // namespace engine
