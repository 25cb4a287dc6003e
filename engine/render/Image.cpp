#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <system_error>

namespace engine {
namespace {

// A readable regular file, or the reason why not.
std::string CheckFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return "picture file '" + path.string() + "' does not exist";
    if (!std::filesystem::is_regular_file(path, ec))
        return "picture file '" + path.string() + "' is not a file";
    return {};
}

}  // namespace

ImageLoad LoadImage(const std::filesystem::path& path) {
    ImageLoad out;
    if (out.error = CheckFile(path); !out.error.empty()) return out;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        out.error = "picture file '" + path.string() + "' cannot be read: " + stbi_failure_reason();
        return out;
    }
    out.image.width = w;
    out.image.height = h;
    out.image.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return out;
}

ImageLoad ReadImageSize(const std::filesystem::path& path) {
    ImageLoad out;
    if (out.error = CheckFile(path); !out.error.empty()) return out;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
        out.error = "picture file '" + path.string() + "' cannot be read: " + stbi_failure_reason();
        return out;
    }
    out.image.width = w;
    out.image.height = h;
    return out;
}

std::string WritePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return "no picture to write to '" + path.string() + "'";
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return "cannot write the picture file '" + path.string() + "'";
    return {};
}

}  // namespace engine
