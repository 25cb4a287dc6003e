// Pictures prepared for their textures (decoded, edge colours filled, shrunk, flipped), kept on disk so
// that a picture file is prepared once rather than at every start. An entry is named by the file's path,
// size and change time and by the preparation's version: a new or changed picture (whoever added it) is
// prepared at its first draw and kept; a stale or torn entry is never read as valid. Entries are raw
// pixels read back in one read. A cache that cannot write only costs the preparation next time.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/render/Image.h"

namespace engine {

class TextureCache {
public:
    // No folder: nothing is kept.
    TextureCache() = default;
    explicit TextureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The prepared pixels of this picture file at this size limit, if kept and still current.
    std::optional<PixelImage> Find(const std::filesystem::path& source, int maxSize) const;
    // Keeps them (written to a temporary file and renamed, so a crash leaves no torn entry).
    void Keep(const std::filesystem::path& source, int maxSize, const PixelImage& prepared) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path EntryOf(const std::filesystem::path& source, int maxSize) const;
    std::filesystem::path folder_;
};

}  // namespace engine
