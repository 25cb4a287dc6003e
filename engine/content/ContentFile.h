// Reading one content file: a path relative to the content root (the folder that holds content/),
// which may not leave that root, parsed as JSON with // and /* */ comments allowed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/FieldReader.h"

namespace engine {

// The parsed file, or nullopt with `problem` saying what is wrong, to follow the file's name
// ("cannot be read: No such file or directory", "is not valid JSON: parse error at line 3, column 7: ...").
std::optional<Json> ReadContentJson(const std::filesystem::path& root, std::string_view file,
                                    std::string& problem);

}  // namespace engine
