// Pictures prepared for their textures (decoded, edge colours filled, shrunk, flipped), kept on disk so
// that a picture file is prepared once rather than at every start (see DerivedFileCache): a new or changed
// picture (whoever added it) is prepared at its first draw and kept; a stale or torn entry is never read
// as valid. Entries are raw pixels read back in one read.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/DerivedFileCache.h"
#include "engine/render/Image.h"

namespace engine {

class TextureCache {
public:
    // No folder: nothing is kept.
    TextureCache() = default;
    explicit TextureCache(std::filesystem::path folder) : files_(std::move(folder)) {}

    // The prepared pixels of this picture file at this size limit, if kept and still current.
    std::optional<PixelImage> Find(const std::filesystem::path& source, int maxSize) const;
    void Keep(const std::filesystem::path& source, int maxSize, const PixelImage& prepared) const;

    const std::filesystem::path& folder() const { return files_.folder(); }

private:
    DerivedFileCache files_;
};

}  // namespace engine
