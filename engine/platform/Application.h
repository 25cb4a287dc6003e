// The running program around the world: it owns the scene world, the subsystems of every layer
// (input, physics, audio, UI and, with a window, rendering), the loaded pictures and sounds, and the
// loop. Headless it runs fixed 1/60 s frames as fast as it can with no window, GL or audio device;
// windowed it follows the clock, pumps SDL events, draws and swaps, at most at the display's refresh
// rate (a few frames a second while paused), the picture kept at the canvas's portrait shape with
// bars. A screenshot run renders a fixed number of 1/60 s frames and writes the last one as a PNG.
// SIGTERM and SIGINT end either loop the normal way, with exit code 0. With a window, the immediate-mode window
// (the on-screen log) gets the window's events and is drawn after the UI.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PauseControl.h"
#include "engine/platform/StartupReport.h"
#include "engine/render/ViewRect.h"

namespace engine {

class AnimationSystem;
class ImmediateWindow;
class InputSystem;
class PhysicsWorld;
class UiSystem;
class Renderer;
class SpriteLibrary;
class Window;

// The shape of the UI canvas (1080 × 1920), which the window's picture keeps.
inline constexpr float kCanvasAspect = 1080.0f / 1920.0f;

struct ApplicationOptions {
    std::string title;  // of the window
    bool headless = false;
    double seconds = 0;              // stop after this much game time; 0: no limit
    std::filesystem::path screenshot;  // with frames: render, write this PNG, exit
    int frames = 60;
};

class Application {
public:
    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The folder of the game's data files (the MATCHFALL_CONTENT variable overrides the built-in one).
    static std::filesystem::path ContentRoot();
    // The game's physics settings, layers and pieces aside (those are content, read by Start).
    static PhysicsSettings GamePhysics(bool headless);

    // Opens the window (unless headless) and loads pictures and sounds. Returns what failed: a missing
    // device is an error only for a screenshot; a content file that cannot load always is.
    std::string Start();

    World& world() { return *world_; }
    InputSystem& input() { return *input_; }
    PhysicsWorld& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }
    bool headless() const { return options_.headless; }
    // Told when the windowed game pauses or resumes (Esc, a tap, focus lost), to show what says so.
    void SetPauseListener(std::function<void(bool paused)> listener);

    // Runs frames until `finished` answers true, the time limit passes, the window closes or the
    // screenshot is written. Returns the process exit code.
    int Run(const std::function<bool()>& finished);

private:
    bool OverTime() const;
    bool PumpEvents();  // false when the window was closed
    int RunHeadless(const std::function<bool()>& finished);
    int RunWindowed(const std::function<bool()>& finished);
    // Sleeps out the rest of the frame that started at frameStart (returns early on a stop signal).
    void WaitForNextFrame(std::chrono::steady_clock::time_point frameStart) const;

    ApplicationOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<Subsystem> audio_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ImmediateWindow> immediate_;
    PauseControl pause_;
    StartupReport startup_;
    ViewRect view_;  // the picture's place in the window, as last logged
};

}  // namespace engine
