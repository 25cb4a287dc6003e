#include "engine/core/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& Name() {
    static std::string name;
    return name;
}

std::string FolderName() {
    if (!Name().empty()) return Name();
    return program_invocation_short_name;
}

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// Relative values are ignored, as the XDG base directory rules ask.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME")) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path DataFolder::Default() {
    if (auto data = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *data / FolderName();
    if (auto home = HomeFolder()) return *home / ".local" / "share" / FolderName();
    // No home at all (a bare service account): keep the data beside the temporary files rather than fail.
    const std::filesystem::path fallback =
        std::filesystem::temp_directory_path() / (FolderName() + "-" + std::to_string(getuid()));
    Log::Warning("DataFolder: no home folder is known; using " + fallback.string());
    return fallback;
}

std::filesystem::path DataFolder::Path() {
    return Override() ? *Override() : Default();
}

void DataFolder::SetName(std::string name) { Name() = std::move(name); }

// Made absolute at once so that a later change of working folder cannot move the data.
void DataFolder::SetOverride(const std::filesystem::path& folder) {
    Override() = std::filesystem::absolute(folder);
}
void DataFolder::ClearOverride() {
    Override().reset();
}

}  // namespace engine
