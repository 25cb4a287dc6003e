#include "engine/render/TextureCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>

namespace engine {
namespace {

// Raise when the preparation changes: older entries are then never found.
constexpr uint32_t kVersion = 1;
constexpr char kMagic[4] = {'M', 'F', 'T', 'X'};

struct Header {
    char magic[4];
    uint32_t version;
    int32_t width, height;
};

}  // namespace

std::filesystem::path TextureCache::EntryOf(const std::filesystem::path& source, int maxSize) const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(source, ec);
    if (ec) return {};
    const auto changed = std::filesystem::last_write_time(source, ec);
    if (ec) return {};
    const std::string key = std::filesystem::absolute(source, ec).string() + '\n' + std::to_string(size) + '\n' +
                            std::to_string(changed.time_since_epoch().count()) + '\n' +
                            std::to_string(maxSize) + '\n' + std::to_string(kVersion);
    char name[32];
    std::snprintf(name, sizeof name, "%016zx.rgba", std::hash<std::string>{}(key));
    return folder_ / name;
}

std::optional<PixelImage> TextureCache::Find(const std::filesystem::path& source, int maxSize) const {
    if (folder_.empty()) return std::nullopt;
    const std::filesystem::path entry = EntryOf(source, maxSize);
    if (entry.empty()) return std::nullopt;
    std::ifstream in(entry, std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
        header.width <= 0 || header.height <= 0 || header.width > maxSize || header.height > maxSize)
        return std::nullopt;
    PixelImage image;
    image.width = header.width;
    image.height = header.height;
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    if (!in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size())))
        return std::nullopt;
    // Exactly the pixels and nothing after them.
    if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
    return image;
}

void TextureCache::Keep(const std::filesystem::path& source, int maxSize, const PixelImage& prepared) const {
    if (folder_.empty() || prepared.width <= 0 || prepared.height <= 0) return;
    const std::filesystem::path entry = EntryOf(source, maxSize);
    if (entry.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path temporary = entry.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Header header{};
        std::memcpy(header.magic, kMagic, sizeof kMagic);
        header.version = kVersion;
        header.width = prepared.width;
        header.height = prepared.height;
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(prepared.pixels.data()),
                  static_cast<std::streamsize>(prepared.pixels.size()));
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, entry, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace engine
