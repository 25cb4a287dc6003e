// The per-user data folder that holds the preference store and the log file: $XDG_DATA_HOME/<name>
// when that variable names an absolute path, else ~/.local/share/<name>, where the program gives the
// name (else the executable's own name is used). An override (a command line's data folder) replaces
// it for the rest of the run. Resolving never creates the folder.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolder {
public:
    // The folder in force: the override when set, else the per-user default.
    static std::filesystem::path Path();
    // The per-user default, read from the environment at each call.
    static std::filesystem::path Default();

    // The folder's name under the per-user data home, chosen by the program.
    static void SetName(std::string name);

    static void SetOverride(const std::filesystem::path& folder);
    static void ClearOverride();
};

}  // namespace engine
