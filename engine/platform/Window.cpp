/*
 * Opens an SDL window with an OpenGL ES 3.0 context and looks after its size, full screen and
 * buffer swaps. Open starts a video driver, has Create make the window and context, and if that
 * fails may try once more on the offscreen driver. GL functions are loaded after Create, because
 * they need a current context. The Window owns both SDL handles and releases them in its
 * destructor.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

// A variable that is set but empty counts as no display.
bool DisplayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The largest size of the shape width × height whose height is at most 90 % of the display's usable
// height, never larger than asked.
void FitToDisplay(int& width, int& height) {
    // With a usable height of 1040 the limit is 936, so 720 × 1280 becomes 526 × 936. Multiplying
    // before dividing loses less than a pixel of width. If the bounds of display 0 cannot be read,
    // the size stays as asked.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
    const int limit = usable.h * 9 / 10;
    if (height <= limit) return;
    width = std::max(1, width * limit / height);
    height = limit;
}

// A null driver leaves the choice to SDL. The hint has to be set before the subsystem starts,
// since SDL reads it while picking a driver. An empty result means success.
std::string InitVideo(const char* driver) {
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    return {};
}

}  // namespace

WindowOpen Window::Open(const WindowSettings& settings) {
    WindowOpen out;
    std::unique_ptr<Window> window(new Window());
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment is respected: neither the direct route to offscreen nor
    // the later fallback replaces it, and its failure is reported instead.
    const bool forcedByUser = chosen && *chosen;
    // Without a display there is nothing to try first: go straight to the offscreen driver.
    std::string error = InitVideo(!forcedByUser && !DisplayPresent() ? "offscreen" : nullptr);
    if (error.empty()) error = window->Create(settings);
    // Null when no driver could start, which still allows the fallback. If offscreen itself was
    // the driver that failed, a second try would gain nothing.
    const char* current = SDL_GetCurrentVideoDriver();
    if (!error.empty() && !forcedByUser && !(current && std::string(current) == "offscreen")) {
        Log::Warning("window: " + error + "; rendering offscreen instead");
        // The failed driver must be shut down first, or the new hint would have no effect on a
        // subsystem already running. Create leaves window_ null on failure, so the same object can
        // take the second attempt.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = InitVideo("offscreen");
        if (error.empty()) error = window->Create(settings);
    }
    if (!error.empty()) {
        out.error = "cannot open a window with OpenGL ES 3.0: " + error;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return out;
    }
    if (std::string gl = gl::LoadFunctions(); !gl.empty()) {
        out.error = "cannot use OpenGL ES 3.0: " + gl;
        return out;  // the window's destructor releases SDL
    }
    const auto text = [](GLenum name) {
        // glGetString may return null, from which a std::string must not be built.
        const auto* s = reinterpret_cast<const char*>(gl::glGetString(name));
        return std::string(s ? s : "unknown");
    };
    window->glVersion_ = text(GL_VERSION);
    window->glRenderer_ = text(GL_RENDERER);
    Log::Info("window: " + std::to_string(window->drawableWidth()) + "x" +
              std::to_string(window->drawableHeight()) + " on the " + window->driver_ + " video driver, " +
              window->glVersion_ + " (" + window->glRenderer_ + ")");
    out.window = std::move(window);
    return out;
}

std::string Window::Create(const WindowSettings& settings) {
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Clears attributes left by an earlier attempt. They must be set before the window is created,
    // because SDL chooses the pixel format then.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A zero or negative size is raised to 1 before the fitting divides by the height.
    int width = std::max(settings.width, 1), height = std::max(settings.height, 1);
    if (settings.fitDisplay) FitToDisplay(width, height);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) return std::string("SDL_CreateWindow: ") + SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        // Destroyed and nulled here so that neither a second attempt nor the destructor meets a
        // stale handle.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return error;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // A driver without vsync is no failure: the window opens and the log says so.
    if (settings.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Info(std::string("window: no vsync on this driver (") + SDL_GetError() + ")");
    fullscreen_ = settings.fullscreen;
    return {};
}

Window::~Window() {
    if (context_) {
        // The context goes before the window it was made for, and the loaded function pointers are
        // dropped with it.
        SDL_GL_DeleteContext(context_);
        gl::ForgetFunctions();
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::HandleEvent(const SDL_Event& event) {
    // A held key sends repeats; without the check, full screen would flip back and forth while F11
    // is down.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        ToggleFullscreen();
        return true;
    }
    return false;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    // Read before the switch, while the window still has its windowed size.
    if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    // On failure fullscreen_ keeps its old value, so the next toggle tries the same change again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
        return;
    }
    // Without a window manager nobody resizes the window for the full screen: size it ourselves, so
    // the picture is drawn at the size the screen has.
    SDL_DisplayMode mode{};
    // A window opened in full screen has no saved size: windowedWidth_ is then 0, and leaving full
    // screen makes no resize here. On the way back the size is set before the position, so that
    // centring uses the restored size.
    if (on && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0) {
        SDL_SetWindowPosition(window_, 0, 0);
        SDL_SetWindowSize(window_, mode.w, mode.h);
    } else if (!on && windowedWidth_ > 0) {
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fullscreen_ = on;
    Log::Info("window: " + std::string(on ? "full screen " : "windowed ") + std::to_string(drawableWidth()) + "x" +
              std::to_string(drawableHeight()));
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A negative index means SDL could not tell the display, so display 0 is asked. SDL reports a
    // rate of 0 when it is unknown.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

// Can exceed width() on a high-density display, as the window is created with
// SDL_WINDOW_ALLOW_HIGHDPI.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

}  // namespace engine
