// The immediate-mode window layer (Dear ImGui): one context for the process, drawers that build their
// windows every frame (the on-screen log window), and the frame's begin and end. With an SDL window and
// its GL ES 3 context it draws over the current framebuffer (after the UI); without one it runs the
// same frames on a null backend, so the drawing code runs headless and in tests, and nothing is drawn.
// A drawer that throws is logged by the guard, its unclosed windows are closed, and the frame goes on.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

struct ImFont;

namespace engine {

class Font;

class ImmediateWindow {
public:
    using Drawer = std::function<void()>;

    ImmediateWindow();
    ~ImmediateWindow();
    ImmediateWindow(const ImmediateWindow&) = delete;
    ImmediateWindow& operator=(const ImmediateWindow&) = delete;

    static ImmediateWindow* Current();

    // Uses Chinese-capable glyphs from this font (call before the first frame); size in pixels. The font
    // is loaded at the first frame that draws anything.
    void UseFont(const Font& font, float pixelSize = 20);
    // Draws into this window's GL context from now on; false (logged) when a backend cannot start.
    bool AttachWindow(SDL_Window* window, SDL_GLContext context);
    bool attached() const { return attached_; }

    // Feeds SDL events to the window's input (only with an attached window).
    void HandleEvent(const SDL_Event& event);
    // True while the pointer is over an immediate-mode window that takes it.
    bool WantsPointer() const;

    // Returns an id for RemoveDrawer; drawers run in the order added.
    int AddDrawer(Drawer drawer);
    void RemoveDrawer(int id);

    // One frame: begin, every drawer, end; with a window, drawn over the current framebuffer. Nothing
    // at all while there is no drawer.
    void Frame(Vec2 displaySize, float deltaSeconds);

private:
    struct PendingFont {
        std::filesystem::path path;
        int faceIndex = 0;
        float pixelSize = 20;
    };
    void AddPendingFont();
    void RenderDrawData();

    std::optional<PendingFont> pendingFont_;
    bool attached_ = false;
    bool reportedGlError_ = false;
    std::vector<std::pair<int, Drawer>> drawers_;
    int nextId_ = 1;
};

}  // namespace engine
