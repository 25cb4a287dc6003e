/*
 * Turns prepared pictures into cache entries and back: a width and height, then the raw four-byte
 * pixels. Keep and Find name an entry by the same source and variant text, so one kept under
 * another size limit or version does not match.
 */
#include "engine/render/TextureCache.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace engine {
namespace {

// Raise when the preparation changes: older entries are then never found.
constexpr int kVersion = 1;

std::string Variant(int maxSize) {
    return "texture at most " + std::to_string(maxSize) + " v" + std::to_string(kVersion);
}

struct Size {
    int32_t width, height;
};

}  // namespace

std::optional<PixelImage> TextureCache::Find(const std::filesystem::path& source, int maxSize) const {
    // The largest entry a picture within the limit can fill: for 1024 that is 8 + 1024 * 1024 * 4
    // = 4194312 bytes.
    const size_t largest = sizeof(Size) + static_cast<size_t>(maxSize) * static_cast<size_t>(maxSize) * 4;
    const std::optional<std::vector<uint8_t>> bytes = files_.Find(source, Variant(maxSize), largest);
    if (!bytes || bytes->size() < sizeof(Size)) return std::nullopt;
    Size size{};
    std::memcpy(&size, bytes->data(), sizeof size);
    // The sides are bounded before they are multiplied, and the length must then match exactly: a
    // 2 x 3 picture takes 8 + 24 = 32 bytes.
    if (size.width <= 0 || size.height <= 0 || size.width > maxSize || size.height > maxSize ||
        bytes->size() != sizeof size + static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4)
        return std::nullopt;
    PixelImage image;
    image.width = size.width;
    image.height = size.height;
    image.pixels.assign(bytes->begin() + sizeof size, bytes->end());
    return image;
}

void TextureCache::Keep(const std::filesystem::path& source, int maxSize, const PixelImage& prepared) const {
    if (prepared.width <= 0 || prepared.height <= 0) return;
    const Size size{prepared.width, prepared.height};
    std::vector<uint8_t> bytes(sizeof size);
    std::memcpy(bytes.data(), &size, sizeof size);
    bytes.insert(bytes.end(), prepared.pixels.begin(), prepared.pixels.end());
    files_.Keep(source, Variant(maxSize), bytes);
}

}  // namespace engine
