// Pictures on disk: reading PNG (and the other formats stb_image knows) into RGBA pixels, reading only
// the size, and writing PNG. Every failure comes back as an error naming the file and the reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0, height = 0;
    // RGBA, rows from the top.
    std::vector<uint8_t> pixels;
};

struct ImageLoad {
    PixelImage image;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// Decodes the whole picture.
ImageLoad LoadImage(const std::filesystem::path& path);
// Reads the header only: the size, and whether the file is a picture at all. Pixels stay empty.
ImageLoad ReadImageSize(const std::filesystem::path& path);
// Writes RGBA rows from the top; returns an empty string or the error.
std::string WritePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<uint8_t>& rgba);

}  // namespace engine
