// Work derived from a source file (a picture's prepared pixels, a font's glyph fields), kept on disk so
// that it is done once rather than at every start. An entry is named by the source's path, size and change
// time and by a variant (what was derived from it and how, its version included): a new or changed source
// is derived again and kept; a stale, torn or foreign entry is never read as valid. A cache that cannot
// write only costs the work next time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class DerivedFileCache {
public:
    // No folder: nothing is kept.
    DerivedFileCache() = default;
    explicit DerivedFileCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The bytes kept for this variant of this source, if current and at most `largest` long.
    std::optional<std::vector<uint8_t>> Find(const std::filesystem::path& source, std::string_view variant,
                                             size_t largest) const;
    // Keeps them (written to a temporary file and renamed, so a crash leaves no torn entry).
    void Keep(const std::filesystem::path& source, std::string_view variant, std::span<const uint8_t> bytes) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path EntryOf(const std::filesystem::path& source, std::string_view variant) const;
    std::filesystem::path folder_;
};

}  // namespace engine
