// An empty folder under the system's temporary folder for one test, named after the test program's kind,
// the test and the process, so that programs running side by side never share one.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

inline std::filesystem::path FreshFolder(const std::string& kind, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("matchfall-" + kind + "-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace testing_support
