// An offscreen GL ES 3.0 context through SDL's offscreen video driver (Mesa's software renderer), for
// screenshot tests; reads the framebuffer back and writes PNGs for people to look at.
#pragma once

#include <SDL.h>
#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Gl.h"

namespace engine::testing {

class GlContext {
public:
    GlContext(int width, int height) : width_(width), height_(height) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("ui test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) error_ = SDL_GetError();
    }
    ~GlContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        // The UI renderer loaded entry points for this context; the next context loads its own.
        gl::ForgetFunctions();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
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
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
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
