// The smallest GL ES 3.0 context for renderer tests: a hidden SDL window on the offscreen driver when
// there is no display, else on the display (Xvfb in CI). The game's own window, with its fallbacks and
// full-screen handling, is engine::Window and is tested with the platform layer.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/render/Gl.h"

namespace engine::test {

class GlTestContext {
public:
    // Empty on success, else why no context could be made.
    std::string Open(int width, int height) {
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ =
            SDL_CreateWindow("renderer test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return SDL_GetError();
        return gl::LoadFunctions();
    }
    ~GlTestContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        gl::ForgetFunctions();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Swap() { SDL_GL_SwapWindow(window_); }
    void Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace engine::test
