// Cost of a game frame in the renderer, on a scene built here to stand for a round (not the shipped scene):
// a 6 x 6 board of platforms with pictures, 36 humanoid rigs (the game's rig, drawn from its bone shapes),
// the billboard, water, fog, shadows and a HUD, at the
// portrait 720 x 1280 of the game on Mesa's software rasteriser (offscreen without a display). Measured:
// building the frame's draw lists alone; building and submitting it (CPU of the calling thread); the whole
// frame until the GPU (llvmpipe) is done. Counters give the 3D pass's draw calls, the UI's mesh batches,
// instances and triangles of one frame. The last frame is written to render_frame.png in the
// working folder for the record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/anim/HumanoidRig.h"
#include "engine/anim/RigDescription.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/WaterSurface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VirtualJoystick.h"
#include "tests/engine/render/BoardScene.h"

namespace {

using namespace engine;

// Platforms along one side of the board. Loops run over kSide * kSide = 36 indices and split each
// into a column (i % 6) and a row (i / 6).
constexpr int kSide = 6;
// Distance between neighbouring platform centres. Half the board's span is (6 - 1) * 2.6 * 0.5 =
// 6.5, so centres run from -6.5 to 6.5 on both axes, around the origin.
constexpr float kSpacing = 2.6f;

// Owns everything a rendered round needs and builds it in the constructor. A failure does not
// throw: it leaves its message in `error`, and members built after that point stay null, so each
// benchmark checks `error` before it touches anything else.
class RoundScene {
public:
    RoundScene() {
        Log::SetEcho(false);
        WindowOpen open = Window::Open();
        if (!open) {
            error = open.error;
            return;
        }
        window = std::move(open.window);
        sprites = std::make_unique<SpriteLibrary>(SpriteLibrary::Mode::Textures);
        if (const SpriteLoad load = sprites->LoadManifest(std::filesystem::path(MATCHFALL_SOURCE_DIR) /
                                                          "content/pictures/pictures.json");
            !load) {
            error = load.error;
            return;
        }
        RendererCreate made = Renderer::Create(world, sprites.get());
        if (!made) {
            error = made.error;
            return;
        }
        renderer = std::move(made.renderer);
        ui = std::make_unique<UiSystem>(world);
        world.AddSubsystem(*ui);
        // The UI asks for pictures by name and gets the whole texture with its pixel size, or
        // nothing when the library has no such picture. The lambda captures `this`, so the scene
        // must stay at one address; the static in Scene() ensures that.
        ui->renderer().SetSpriteSource([this](const std::string& name) -> std::optional<UiSpriteTexture> {
            const Sprite* s = sprites->Find(name);
            if (!s) return std::nullopt;
            return UiSpriteTexture{
                sprites->TextureOf(*s), {0, 0, 1, 1}, {static_cast<float>(s->width), static_cast<float>(s->height)}};
        });
        // Hooks the HUD into the renderer's frame, which is why no benchmark calls ui->Draw
        // itself.
        renderer->AddOverlay([this](int w, int h) { ui->Draw(w, h); });
        BuildLook();
        BuildBoard();
        BuildRigs();
        // BuildRigs is the one builder that can set `error`. Stopping here skips the HUD and the
        // warm-up when the rig description did not load.
        if (!error.empty()) return;
        BuildHud();
        ui->SetScreenSize(
            {static_cast<float>(window->drawableWidth()), static_cast<float>(window->drawableHeight())});
        // Runs the world forward before anything is timed, so no benchmark measures the scene's
        // very first update.
        world.Advance(10);
    }

    // Steps the world by a sixtieth of a second. Benchmarks that call the renderer or the draw
    // list directly leave the scene standing still.
    void Frame() { world.Frame(1.0f / 60.0f); }

    std::string error;
    // Members are destroyed in reverse order: UI, renderer and sprites go first, while the window
    // and the world they were built on still exist. Keep the world and window above them.
    World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<SpriteLibrary> sprites;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiSystem> ui;

private:
    void BuildLook() {
        // A reference to the current settings, so the edits apply in place. The theme look is
        // applied first and the distances are set after it, so that it cannot overwrite them.
        RenderSettings& s = RenderSettings::Current();
        test::UseDefaultThemeLook(s);
        // The 6 x 6 board reaches further than a 4 x 4 one: fog and shadows end further out.
        s.fogStartDistance = 30;
        s.fogEndDistance = 90;
        s.shadowDistance = 45;
        world.CreateObject("Water").AddComponent<WaterSurface>();
        GameObject& cam = world.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        // From (0, 17, -16) to the target at (0, 0, 1) is 17 down and 17 forward, so the view
        // looks down on the board at 45 degrees.
        GameObject& view = world.CreateObject("Move Camera");
        view.transform().SetPosition({0, 17, -16});
        VirtualCamera& v = view.AddComponent<VirtualCamera>();
        GameObject& target = world.CreateObject("Board Centre");
        target.transform().SetPosition({0, 0, 1});
        v.lookAt = target.transform();
        v.fieldOfView = 55;
    }

    void BuildBoard() {
        const std::vector<std::string> names = sprites->Names();
        const float half = (kSide - 1) * kSpacing * 0.5f;
        // The flag alternates like a chessboard because kSide is even: i = 7 is column 1, row 1
        // and gives true, i = 6 is column 0, row 1 and gives false. An odd side would give
        // stripes. Stepping the picture index by 7 spreads the pictures; with 10 names the first
        // platforms take 0, 7, 4, 1. The list needs at least one name, here and for the billboard.
        for (int i = 0; i < kSide * kSide; ++i)
            test::AddPlatform(world, {(i % kSide) * kSpacing - half, 0.2f, (i / kSide) * kSpacing - half},
                              i % 2 == (i / kSide) % 2, names[static_cast<size_t>(i * 7) % names.size()]);
        // 6.5 + 4.5 = 11, behind the last row as seen from the camera, which looks toward positive
        // z.
        const float z = half + 4.5f;
        for (float x : {-2.4f, 2.4f}) {
            GameObject& post = world.CreateObject("Billboard Post");
            post.transform().SetPosition({x, 2.2f, z});
            post.transform().SetLocalScale({0.25f, 2.2f, 0.25f});
            post.AddComponent<MeshRenderer>(std::string(meshes::kCylinder), Color{0.45f, 0.35f, 0.30f});
        }
        GameObject& board = world.CreateObject("Billboard");
        board.transform().SetPosition({0, 4.8f, z});
        board.transform().SetLocalScale({6.0f, 3.6f, 0.3f});
        board.AddComponent<MeshRenderer>(std::string(meshes::kPlatformTile), Color{0.98f, 0.97f, 0.94f});
        GameObject& image = world.CreateObject("Billboard Image");
        // Moved 0.2 toward the camera from the board's centre. A mesh one unit deep, scaled to
        // 0.3, reaches 0.15 that way, so the picture stays in front of it.
        image.transform().SetPosition({0, 4.8f, z - 0.2f});
        SpriteRenderer& target = image.AddComponent<SpriteRenderer>();
        target.sprite = names.front();
        target.size = {3, 3};
        GameObject& kick = world.CreateObject("Kick Effect");
        kick.transform().SetPosition({1.3f, 1.5f, 0});
        kick.transform().SetRotation(Quat::Euler(-60, 0, 0));
        ParticleBurst& burst = kick.AddComponent<ParticleBurst>();
        burst.bursts = 1000;  // keeps throwing, so every measured frame has particles
        burst.burstInterval = 0.5f;
    }

    // The game's humanoid rig (content/anim/humanoid.rig.json), one on each platform, facing all ways.
    void BuildRigs() {
        auto rig = RigDescription::Load(std::filesystem::path(MATCHFALL_SOURCE_DIR) /
                                        "content/anim/humanoid.rig.json");
        if (!rig) {
            error = rig.error();
            return;
        }
        // Loaded once and shared read-only by all 36 rigs, so file reading and parsing are not
        // repeated per rig.
        const auto description = std::make_shared<const RigDescription>(std::move(rig).value());
        const float half = (kSide - 1) * kSpacing * 0.5f;
        // Uses the same column and row split as BuildBoard, so rig r stands on platform r, half a
        // unit to the side of its centre.
        for (int r = 0; r < kSide * kSide; ++r) {
            GameObject& model = world.CreateObject("Skin");
            model.transform().SetPosition(
                {(r % kSide) * kSpacing - half + 0.5f, 0.6f, (r / kSide) * kSpacing - half});
            // 37 shares no factor with 360, so all 36 headings differ: rig 9 faces 333 degrees,
            // rig 10 wraps from 370 to 10.
            model.transform().SetRotation(Quat::Euler(0, static_cast<float>(r * 37 % 360), 0));
            model.AddComponent<HumanoidRig>().Build(description);
        }
    }

    void BuildHud() {
        if (!Font::Default())
            if (FontLoad load = Font::LoadDefault()) Font::SetDefault(load.font);
        Canvas& canvas = CreateCanvas(world, "HUD");
        Transform& root = canvas.transform();
        Image& bar = Add(root, "Progress", {0.5f, 1}, {0, -150}, {860, 70});
        bar.cornerRadius = 35;
        bar.color = {1, 1, 1, 0.85f};
        for (int i = 0; i < 5; ++i) {
            // Centres fall at -280, -140, 0, 140 and 280, symmetric in the bar, with gaps of 30
            // between cells 110 wide. The first two get the filled colour, as at two steps of
            // five.
            Image& cell = Add(bar.transform(), "Cell", {0.5f, 0.5f}, {-280.0f + i * 140, 0}, {110, 40});
            cell.cornerRadius = 20;
            cell.color = i < 2 ? Color{1.0f, 0.75f, 0.2f} : Color{0.85f, 0.85f, 0.85f};
        }
        Add(bar.transform(), "Head", {0, 0.5f}, {-30, 0}, {120, 120}).sprite = "head_Default";
        Text& count = Label(root, "Countdown", {0.5f, 0.5f}, {0, 300}, "3", 220);
        count.outlineWidth = 8;
        Label(root, "Level", {0.5f, 1}, {0, -260}, "关卡 12", 64);
        GameObject& stick = CreateUiObject(world, "Joystick", root);
        stick.GetComponent<RectTransform>()->Stretch(0, 0, 0, 1100);
        stick.AddComponent<VirtualJoystick>();
    }

    Image& Add(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject& object = CreateUiObject(world, name, parent);
        object.GetComponent<RectTransform>()->Place(anchor, pos, size);
        return object.AddComponent<Image>();
    }
    Text& Label(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos, const std::string& text,
                float size) {
        GameObject& object = CreateUiObject(world, name, parent);
        // The box height follows the font size, leaving room above and below the line: size 220
        // gives 308.
        object.GetComponent<RectTransform>()->Place(anchor, pos, {900, size * 1.4f});
        Text& label = object.AddComponent<Text>();
        label.text = text;
        label.fontSize = size;
        return label;
    }
};

// Built on the first call and shared by all three benchmarks, so the setup is paid once and
// outside their timed loops. State carries over: a benchmark starts from the scene as the previous
// one left it.
RoundScene& Scene() {
    static RoundScene scene;
    return scene;
}

// Call it after the timed loop: it builds the UI mesh once more, and it reads the statistics of
// the last frame, so at least one must have been rendered. The counters describe that single
// frame, not a sum over iterations.
void Report(benchmark::State& state, RoundScene& scene) {
    const FrameStats& frame = scene.renderer->lastFrame();
    // The UI's mesh batches, each meant to be one draw call of the UI renderer (not counted at GL).
    UiMesh mesh;
    scene.ui->BuildMesh(mesh);
    state.counters["draw_calls_3d"] = frame.drawCalls;
    state.counters["ui_batches"] = static_cast<double>(mesh.batches().size());
    state.counters["instances"] = frame.meshInstances;
    state.counters["triangles"] = frame.triangles;
    state.counters["pictures"] = frame.sprites;
}

void BM_BuildDrawLists(benchmark::State& state) {
    RoundScene& scene = Scene();
    if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
    // The camera exists only once the scene is complete, so this must follow the error check.
    // Matrices and eye are taken once, since nothing moves during the loop.
    const Camera& camera = *Camera::main();
    const Mat4 vp = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Vec3 eye = camera.transform().position();
    DrawList list;
    for (auto _ : state) {
        list.BuildShadowCasters(scene.world, vp);
        list.Build(scene.world, vp, eye, camera.cullingMask, scene.sprites.get());
        // Keeps the optimiser from dropping work whose result is otherwise unused inside the loop.
        benchmark::DoNotOptimize(list.meshBatches().data());
    }
    state.counters["instances"] = list.MeshInstanceCount();
}
BENCHMARK(BM_BuildDrawLists)->Unit(benchmark::kMicrosecond);

void BM_BuildAndSubmitFrame(benchmark::State& state) {
    RoundScene& scene = Scene();
    if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
    for (auto _ : state) {
        scene.renderer->Render();
        // Waiting for the GPU between frames, off the clock, keeps queued work from piling up and
        // stalling a later submission that would then be charged for it.
        state.PauseTiming();
        gl::glFinish();  // the GPU's share is measured below, not here
        state.ResumeTiming();
    }
    Report(state, scene);
}
BENCHMARK(BM_BuildAndSubmitFrame)->Unit(benchmark::kMillisecond);

void BM_WholeFrameOnLlvmpipe(benchmark::State& state) {
    RoundScene& scene = Scene();
    if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
    for (auto _ : state) {
        scene.Frame();
        // Inside the timing this time, so an iteration ends only when the frame's drawing has
        // finished.
        gl::glFinish();
    }
    Report(state, scene);
    state.counters["width"] = scene.renderer->width();
    state.counters["height"] = scene.renderer->height();
    // Taken after the loop, so writing the file does not count. A failed write marks the benchmark
    // as failed.
    if (const ScreenshotResult r = scene.renderer->Screenshot("render_frame.png"); !r)
        state.SkipWithError(r.error.c_str());
}
// llvmpipe rasterises on worker threads, whose work the calling thread's CPU time would miss, so
// wall time is used.
BENCHMARK(BM_WholeFrameOnLlvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
