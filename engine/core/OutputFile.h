// Whole files the program writes as its output (a screenshot): every write is checked, so a full disk
// or a failing device is reported instead of passing for success, and a cut regular file is removed
// rather than left looking whole. CheckOutputPath tells before a run whether a path can be written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The exit code of a run whose output (a trace, a screenshot) could not be written while it ran.
inline constexpr int kOutputFailedExitCode = 4;

// Writes `bytes` as the whole file; an empty string, or the reason it failed.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
// Whether the path can be opened for writing, without changing it: an empty string, or the reason.
std::string CheckOutputPath(const std::filesystem::path& path);

}  // namespace engine
