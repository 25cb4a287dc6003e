/*
 * Reads picture files into RGBA bytes, or only their size, and encodes RGBA bytes as PNG. Both
 * readers run CheckFile first, so a missing path or a directory gets its own message before
 * stb_image is asked. Writing encodes into memory, and WriteWholeFile is reached only when that
 * worked.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/OutputFile.h"

namespace engine {
namespace {

// A readable regular file, or the reason why not.
std::string CheckFile(const std::filesystem::path& path) {
    // With an error code these queries do not throw; one that fails counts as false and ends up as
    // one of the two messages.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return "picture file '" + path.string() + "' does not exist";
    if (!std::filesystem::is_regular_file(path, ec))
        return "picture file '" + path.string() + "' is not a file";
    return {};
}

// A PNG whose last chunk is not IEND was cut short; other formats are taken as their header says.
bool CutPng(const std::filesystem::path& path) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char head[8] = {}, tail[12] = {};
    const bool png = std::fread(head, 1, 8, file) == 8 && std::memcmp(head, kSignature, 8) == 0;
    // The last twelve bytes must equal kEnd exactly, so a PNG with extra bytes after its end chunk
    // counts as cut too, as does one too short to seek back in.
    const bool ended = png && std::fseek(file, -12, SEEK_END) == 0 && std::fread(tail, 1, 12, file) == 12 &&
                       std::memcmp(tail, kEnd, 12) == 0;
    std::fclose(file);
    return png && !ended;
}

}  // namespace

ImageLoad LoadImage(const std::filesystem::path& path) {
    ImageLoad out;
    if (out.error = CheckFile(path); !out.error.empty()) return out;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image return four channels whatever the file holds; `channels`
    // receives the file's own count and is not used for the size.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        out.error = "picture file '" + path.string() + "' cannot be read: " + stbi_failure_reason();
        return out;
    }
    out.image.width = w;
    out.image.height = h;
    // The cast comes first so the product is computed in size_t: 30000 × 30000 × 4 is 3.6 billion,
    // too much for a 32-bit int.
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
    // Only the header is read here: a file cut after it would otherwise pass until it is drawn.
    if (CutPng(path)) {
        out.error = "picture file '" + path.string() + "' is cut short (no end chunk)";
        return out;
    }
    out.image.width = w;
    out.image.height = h;
    return out;
}

std::string WritePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<uint8_t>& rgba) {
    // A 2 × 3 picture needs at least 24 bytes; a longer buffer is accepted and its surplus
    // ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return "no picture to write to '" + path.string() + "'";
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb_image_write takes; the
    // target string travels through `to`.
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        return "cannot encode the picture for '" + path.string() + "'";
    return WriteWholeFile(path, png);
}

}  // namespace engine
