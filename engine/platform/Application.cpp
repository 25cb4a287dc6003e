#include "engine/platform/Application.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/ViewRect.h"
#include "engine/ui/Font.h"
#include "engine/ui/ImmediateWindow.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
constexpr float kFixedFrame = 1.0f / 60.0f;
// A stalled window (dragged, debugger) does not make the game jump by more than this.
constexpr float kMaxFrame = 0.1f;
// Frames per second while paused (also when the window lost focus): the picture stays alive on
// little CPU.
constexpr int kIdleRate = 5;
// The longest the loop sleeps at once, so that a stop request is seen soon.
constexpr auto kLongestNap = std::chrono::milliseconds(20);

// Set by SIGTERM and SIGINT; the loop ends the run the normal way when it sees it.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

extern "C" void RequestStop(int signal) { stopSignal.store(signal); }

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() {
    if (const int signal = stopSignal.load(); signal != 0) {
        Log::Info("Stopping on signal " + std::to_string(signal));
        stopSignal.store(0);
        return true;
    }
    return false;
}

bool IsPointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION: return true;
        default: return false;
    }
}
}  // namespace

std::filesystem::path Application::ContentRoot() {
    if (const char* env = std::getenv("MATCHFALL_CONTENT"); env && *env) return env;
    return std::filesystem::path(MATCHFALL_SOURCE_DIR) / "content";
}

PhysicsSettings Application::GamePhysics(bool headless) {
    // Nothing draws a headless world, so its bodies are never shown between two physics poses. Five
    // solver passes hold the characters on their platforms as well as eight, and three hold a kicked
    // bot's limbs together: its joints are most of the solving while it is in the air.
    PhysicsSettings physics;
    physics.interpolatePoses = !headless;
    physics.solverIterations = 5;
    physics.jointSolverIterations = 3;
    return physics;
}

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
    // The loop handles SIGTERM and SIGINT itself (Run), so SDL must not turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    world_ = std::make_unique<World>();
    // Subsystems in frame order: input first, then physics, audio, and the UI layout before any drawing.
    input_ = std::make_unique<InputSystem>();
    world_->AddSubsystem(*input_);
    physics_ = std::make_unique<PhysicsWorld>(*world_, GamePhysics(options_.headless));
    // After physics, so that ragdolls are shown with the physics world's interpolated poses. Headless,
    // a rig is posed only when something reads its bones.
    AnimationSettings animation;
    animation.poseEveryFrame = !options_.headless;
    animation_ = std::make_unique<AnimationSystem>(*world_, animation);
    audio_ = std::make_unique<AudioSubsystem>();
    world_->AddSubsystem(*audio_);
    ui_ = std::make_unique<UiSystem>(*world_, input_.get());
    SetPauseListener({});
}

Application::~Application() {
    // The physics world detaches its bodies from a living scene world; the scene world goes next, its
    // components releasing voices and widgets while input and UI still exist.
    renderer_.reset();
    animation_.reset();
    physics_.reset();
    world_.reset();
    immediate_.reset();  // after the components that draw in it, while the GL context lives
    ui_.reset();
    audio_.reset();
    input_.reset();
    sprites_.reset();
    Mixer::Shared().CloseDevice();
    window_.reset();
}

std::string Application::Start() {
    startup_.Mark("launch");
    const bool windowed = !options_.headless;
    if (windowed) {
        WindowSettings settings;
        settings.title = options_.title;
        // A screenshot keeps the canvas's own size; a player's window fits the display it opens on.
        settings.fitDisplay = options_.screenshot.empty();
        WindowOpen open = Window::Open(settings);
        if (!open) {
            if (!options_.screenshot.empty()) return "cannot open a window for the screenshot: " + open.error;
            Log::Warning("No window (" + open.error + "); running headless");
            options_.headless = true;
        } else {
            window_ = std::move(open.window);
        }
        startup_.Mark("window");
    }
    sprites_ = std::make_unique<SpriteLibrary>(window_ ? SpriteLibrary::Mode::Textures : SpriteLibrary::Mode::SizesOnly);
    // Pictures are prepared for their textures once per file and kept beside the player's data.
    if (window_) sprites_->SetCache(TextureCache(DataFolder::Path() / "cache" / "textures"));
    // The drawn pictures, then the skins' portraits, which a generator of their own photographs.
    for (const char* manifest : {"pictures.json", "skins/portraits.json"})
        if (const SpriteLoad pictures = sprites_->LoadManifest(ContentRoot() / "pictures" / manifest); !pictures)
            return pictures.error;
    startup_.Mark("pictures");
    // Without a window no device ever opens: the clips only need their lengths, to end when they would.
    const auto clipContent = window_ ? AudioClip::Content::Samples : AudioClip::Content::LengthOnly;
    if (const FolderLoad sounds = Assets::Clips().LoadFolder(ContentRoot() / "sounds", clipContent); !sounds)
        return sounds.error;
    startup_.Mark("sounds");
    // Which layers collide is content: bots pass through a standing player, ragdolls through their bodies.
    const DataResult<LayerMatrix> layers = LayerMatrix::Load(ContentRoot() / "physics" / "layers.json");
    if (!layers) return layers.error();
    physics_->SetLayers(layers.value());
    // Which physics pieces are ours and which Bullet's own is content too: one switch away from Bullet's.
    const DataResult<PhysicsPieces> pieces = PhysicsPieces::Load(ContentRoot() / "physics" / "pieces.json");
    if (!pieces) return pieces.error();
    physics_->SetPieces(pieces.value());
    // Texts are measured headless too (layout), so the font loads in every mode.
    FontLoad font = Font::LoadDefault();
    if (!font.font) return font.error;
    // Glyphs are rasterised only to be drawn; their fields are kept like the pictures'.
    if (window_) font.font->SetGlyphCache(DerivedFileCache(DataFolder::Path() / "cache" / "glyphs"));
    Font::SetDefault(std::move(font.font));
    startup_.Mark("physics and font");
    if (window_) {
        RendererOptions look;
        look.keepAspect = kCanvasAspect;
        RendererCreate created = Renderer::Create(*world_, sprites_.get(), look);
        if (!created) return "cannot start the renderer: " + created.error;
        renderer_ = std::move(created.renderer);
        // Pictures in the UI come from the same library as the world's.
        ui_->renderer().SetSpriteSource([this](const std::string& name) -> std::optional<UiSpriteTexture> {
            const Sprite* sprite = sprites_->Find(name);
            const unsigned texture = sprite ? sprites_->TextureOf(*sprite) : 0;
            if (texture == 0) return std::nullopt;
            return UiSpriteTexture{texture, {0, 0, 1, 1}, {static_cast<float>(sprite->width), static_cast<float>(sprite->height)}};
        });
        renderer_->AddOverlay([this](int w, int h) { ui_->Draw(w, h); });
        immediate_ = std::make_unique<ImmediateWindow>();
        immediate_->UseFont(*Font::Default(), 20);
        if (immediate_->AttachWindow(window_->sdlWindow(), SDL_GL_GetCurrentContext())) {
            renderer_->AddOverlay([this](int w, int h) {
                immediate_->Frame({static_cast<float>(w), static_cast<float>(h)}, Time::unscaledDeltaTime());
            });
        }
        // The driver can take a tenth of a second to open the device: sounds stay silent until then.
        if (options_.screenshot.empty()) Mixer::Shared().OpenDeviceInBackground();
        startup_.Mark("renderer");
    }
    return {};
}

bool Application::OverTime() const {
    return options_.seconds > 0 && Time::timeAsDouble() + kFixedFrame / 2 >= options_.seconds;
}

int Application::Run(const std::function<bool()>& finished) {
    InstallStopHandlers();
    return window_ ? RunWindowed(finished) : RunHeadless(finished);
}

int Application::RunHeadless(const std::function<bool()>& finished) {
    input_->SetScreenSize(1080, 1920);
    startup_.Mark("scene");
    while (!OverTime() && !finished() && !StopRequested()) {
        world_->Frame(kFixedFrame);
        startup_.Finish("first frame");
    }
    return 0;
}

void Application::SetPauseListener(std::function<void(bool)> listener) {
    pause_.SetListener([this, listener = std::move(listener)](bool paused) {
        // Nothing held before the pause keeps acting after it.
        if (paused) input_->ReleaseAll();
        if (listener) listener(paused);
    });
}

bool Application::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return false;
        if (window_->HandleEvent(event)) continue;
        if (immediate_) immediate_->HandleEvent(event);
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                              event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
            world_->SendApplicationFocus(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        // A screenshot run renders its frames untouched by pauses.
        if (options_.screenshot.empty() && pause_.HandleEvent(event)) continue;
        if (immediate_ && immediate_->WantsPointer() && IsPointerEvent(event)) continue;
        input_->HandleEvent(event);
    }
    return true;
}

void Application::WaitForNextFrame(std::chrono::steady_clock::time_point frameStart) const {
    // Vsync, when the driver gives it, already holds the swap to the display; without it this keeps
    // the loop from drawing frames nobody sees.
    const int rate = pause_.paused() ? kIdleRate : window_->refreshRate();
    const auto due = frameStart + std::chrono::microseconds(1000000 / std::max(rate, 1));
    for (auto now = std::chrono::steady_clock::now(); now < due && stopSignal.load() == 0;
         now = std::chrono::steady_clock::now())
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(due - now, kLongestNap));
}

int Application::RunWindowed(const std::function<bool()>& finished) {
    const bool screenshotRun = !options_.screenshot.empty();
    int framesLeft = options_.frames;
    startup_.Mark("scene");
    auto last = std::chrono::steady_clock::now();
    while (!OverTime() && !finished() && !StopRequested()) {
        const auto frameStart = std::chrono::steady_clock::now();
        if (!PumpEvents()) break;
        // Pointers land in the picture between the bars, measured in window coordinates.
        const ViewRect view = FitAspect(window_->width(), window_->height(), kCanvasAspect);
        input_->SetView(view.x, view.y, view.width, view.height, window_->width(), window_->height());
        if (!(view == view_)) {
            view_ = view;
            Log::Info("window: " + std::to_string(window_->width()) + "x" + std::to_string(window_->height()) +
                      ", picture " + std::to_string(view.width) + "x" + std::to_string(view.height) + " at " +
                      std::to_string(view.x) + "," + std::to_string(view.y));
        }
        const auto now = std::chrono::steady_clock::now();
        float dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrame);
        last = now;
        if (screenshotRun) dt = kFixedFrame;
        if (pause_.paused()) {
            ui_->UpdateLayout();  // the pause overlay shows without a frame
            renderer_->Redraw();  // the last scene image: time stands still
        } else {
            world_->Frame(dt);
        }
        if (screenshotRun && --framesLeft <= 0) {
            const ScreenshotResult shot = renderer_->Screenshot(options_.screenshot);
            if (!shot) {
                Log::Error(shot.error);
                return kOutputFailedExitCode;
            }
            Log::Info("Screenshot written to " + options_.screenshot.string());
            return 0;
        }
        // Until the first frame shows, its drawing and its swap (the driver finishing the picture) are
        // told apart.
        if (!startup_.finished()) startup_.Mark("first frame");
        window_->Swap();
        startup_.Finish("swap");
        if (!screenshotRun) WaitForNextFrame(frameStart);
    }
    return 0;
}

}  // namespace engine
