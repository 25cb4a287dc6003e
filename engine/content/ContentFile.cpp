/*
 * Reads one JSON file below a content root. The path is checked first, then the whole file is
 * loaded into memory and parsed. Each failure fills problem and returns nullopt, and parser
 * exceptions are caught here.
 */
#include "engine/content/ContentFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Judges the path's text without touching the disk, so "a/../b" is refused too. The root name test
// catches a Windows path such as "C:x", which has a drive yet is not absolute.
bool StaysInsideRoot(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::optional<Json> ReadContentJson(const std::filesystem::path& root, std::string_view file,
                                    std::string& problem) {
    const std::filesystem::path relative(file);
    if (!StaysInsideRoot(relative)) {
        problem = "is not a path inside the content root (no leading '/', no '..')";
        return std::nullopt;
    }
    std::ifstream in(root / relative, std::ios::binary);
    if (!in) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Tests bad() for a read error only. An empty file gets past this and is reported by the
    // parser as invalid JSON.
    if (in.bad()) {
        problem = "cannot be read";
        return std::nullopt;
    }
    try {
        return Json::parse(text.str(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the tag.
        std::string what = e.what();
        if (const auto tag = what.find("] "); tag != std::string::npos) what = what.substr(tag + 2);
        problem = "is not valid JSON: " + what;
        return std::nullopt;
    }
}

}  // namespace engine
