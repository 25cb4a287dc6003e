// The game's window: SDL video with an OpenGL ES 3.0 context (the renderer's API on desktop and
// Android), portrait 720 × 1280 by default or, fitted to the display, the largest portrait window of
// that shape within 90 % of the display's usable height; resizable, F11 toggles a full screen at the
// display's own size, vsync when the driver allows it. With no display (no DISPLAY or WAYLAND_DISPLAY), or when the display's driver cannot give
// a context, it opens on SDL's offscreen driver instead and renders the same image without a screen.
// Its framebuffer is colour only: the renderer draws the 3D scene with depth and smooth edges into its
// own buffer, and what goes on top (the UI) needs neither depth nor multisampling.
// Events are pumped by the caller's loop; pass each one to HandleEvent.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
    std::string title;  // the program names its window
    int width = 720;
    int height = 1280;
    // Shrinks width × height (keeping its shape) to at most 90 % of the display's usable height.
    bool fitDisplay = false;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
};

class Window;

struct WindowOpen {
    std::unique_ptr<Window> window;
    std::string error;
    explicit operator bool() const { return window != nullptr; }
};

class Window {
public:
    // Initialises SDL video, creates the window and makes its GL context current.
    static WindowOpen Open(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // F11 (pressed, not repeated) toggles full screen and is consumed (returns true); every other event
    // is left to others (false). Size changes need nothing here: the renderer reads the drawable size
    // every frame.
    bool HandleEvent(const SDL_Event& event);
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }

    // Shows the frame drawn since the last swap.
    void Swap();

    // Frames per second of the display the window is on; 60 when the display does not say.
    int refreshRate() const;
    // The window's size in window coordinates (those of mouse events).
    int width() const;
    int height() const;

    // Size of the GL drawable in pixels (what the renderer draws to).
    int drawableWidth() const;
    int drawableHeight() const;
    SDL_Window* sdlWindow() const { return window_; }
    const std::string& videoDriver() const { return driver_; }
    bool offscreen() const { return driver_ == "offscreen"; }
    // The GL_VERSION and GL_RENDERER strings of the context.
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }

private:
    Window() = default;
    // One attempt on the video driver now initialised; empty on success.
    std::string Create(const WindowSettings& settings);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string driver_, glVersion_, glRenderer_;
    bool fullscreen_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to go back to from full screen
};

}  // namespace engine
