// A GL ES 3.0 context for UI screenshot tests (the renderer tests' one: offscreen without a display);
// reads the framebuffer back and writes PNGs for people to look at.
#pragma once

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/GlTestContext.h"

namespace engine::testing {

class GlContext {
public:
    GlContext(int width, int height) : width_(width), height_(height), error_(context_.Open(width, height)) {}
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void Clear(float r, float g, float b) {
        glViewport(0, 0, width_, height_);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // RGBA rows bottom-up, as GL reads them.
    std::vector<uint8_t> Read() const {
        std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    bool WritePng(const std::filesystem::path& path, const std::vector<uint8_t>& pixels) const {
        std::filesystem::create_directories(path.parent_path());
        stbi_flip_vertically_on_write(1);
        return stbi_write_png(path.c_str(), width_, height_, 4, pixels.data(), width_ * 4) != 0;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    test::GlTestContext context_;
    std::string error_;
};

struct Pixel {
    uint8_t r, g, b, a;
};
inline Pixel At(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

}  // namespace engine::testing
