// The renderer: a subsystem whose render phase draws the world to the current GL context's screen.
// Per frame: particles advance; one shadow map is drawn from the sun around the first screen camera; the
// cameras with a target texture draw into their own pictures (RenderTexture); then each live screen
// camera in depth order draws lit instanced meshes, the sky, water, pictures and particles into an
// offscreen scene image, which reaches the screen through an edge-smoothing pass (the window itself needs
// no depth or multisampling); then the overlays (the UI) draw on top, in the order they were added;
// last, pictures that have gone undrawn for a while give back their textures (SpriteLibrary::EndFrame).
// After Render() the default framebuffer holds the frame; the caller swaps it (Window::Swap), and
// Screenshot() reads it before that. Overlays get GL in this state: default framebuffer, full-screen
// viewport (the view rectangle inside the bars, when the picture keeps an aspect), depth test, culling,
// blending and scissor off, depth writes on, no program, no vertex array,
// texture unit 0 active.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/SceneBuffer.h"
#include "engine/render/ViewRect.h"

namespace engine {

class World;
class SpriteLibrary;
class Camera;
struct CubeFaces;

struct RendererOptions {
    // Fitted to the shadow distance around the view, 1024 texels already match the screen's pixels on
    // a phone-sized window; 2048 took 16 MB more for no visible gain.
    int shadowMapSize = 1024;
    // Smooths the stair steps along the edges of the 3D scene when it is shown; off, it is copied as
    // drawn.
    bool smoothEdges = true;
    // Width / height the picture keeps inside the window, with black bars around it; 0 fills the window.
    float keepAspect = 0;
};

struct FrameStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int triangles = 0;
    int cameras = 0;
    int sprites = 0;
    int particles = 0;
};

class Renderer;

struct RendererCreate {
    std::unique_ptr<Renderer> renderer;
    std::string error;
    explicit operator bool() const { return renderer != nullptr; }
};

struct ScreenshotResult {
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

class Renderer final : public Subsystem {
public:
    using Overlay = std::function<void(int width, int height)>;

    // Needs a current GL ES 3.0 context (a Window). Adds itself to `world`'s subsystems and takes itself
    // out again when destroyed, unless the world went first. `sprites` may be null (no pictures drawn)
    // and must otherwise outlive it; the window (its GL context) too, or GL objects are left to the
    // context's end.
    static RendererCreate Create(World& world, const SpriteLibrary* sprites, RendererOptions options = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render() override;
    // Shows the last drawn scene again with the overlays drawn anew, for a world that stands still
    // (paused): a fraction of a frame's cost. A window that changed size gets a whole frame instead.
    void Redraw();

    // Drawn after the 3D pass every frame, in the order added; returns an id for RemoveOverlay.
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);
    // Overlays report the draw calls they make, so the frame's count is complete.
    void CountDrawCalls(int calls) { stats_.drawCalls += calls; }

    // Writes what the screen shows now (after Render, before the swap) as a PNG.
    ScreenshotResult Screenshot(const std::filesystem::path& path) const;

    const FrameStats& lastFrame() const { return stats_; }
    // The size of the picture (inside the bars) and where it sits in the window.
    int width() const { return width_; }
    int height() const { return height_; }
    const ViewRect& view() const { return view_; }
    const DrawList& drawList() const { return list_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0;
        int vertexCount = 0;
    };
    struct WaterGrid {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };

    Renderer(World& world, const SpriteLibrary* sprites, RendererOptions options);
    std::string Init();
    GpuMesh& MeshFor(const MeshData& mesh);
    WaterGrid& WaterGridFor(int resolution);
    void BindInstances(unsigned vao, size_t byteOffset, int vec4Count);
    // Instance data of one pass is staged, then sent in one upload before the pass draws.
    void BeginInstances() { staging_.clear(); }
    size_t Stage(const void* data, size_t bytes);
    void FlushInstances();

    void DrawShadowMap(const Mat4& lightViewProjection);
    // The cameras with a target texture, each into its own picture (see RenderTexture).
    void DrawTargets(const std::vector<Camera*>& cameras);
    void DrawCamera(Camera& camera, unsigned framebuffer, int width, int height);
    void DrawMeshes(const Mat4& viewProjection, Vec3 eye, const std::vector<size_t>& offsets);
    void DrawSky(const Mat4& viewProjection, Vec3 eye);
    void DrawWater(const Mat4& viewProjection, Vec3 eye);
    void DrawSprites(const Mat4& viewProjection, Vec3 eye, const std::vector<size_t>& offsets);
    void DrawParticles(const Mat4& viewProjection, Vec3 eye, Vec3 right, Vec3 up, size_t offset);
    // The scene image onto the default framebuffer, edges smoothed.
    void ShowScene();
    // The overlays, then the frame's bookkeeping (unused textures, GL errors).
    void FinishFrame();
    void SetLighting(GlProgram& program, Vec3 eye);
    void ResetState();

    World& world_;
    const SpriteLibrary* sprites_;
    RendererOptions options_;
    int width_ = 0, height_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    ViewRect view_;

    GlProgram meshProgram_, shadowProgram_, skyProgram_, waterProgram_, spriteProgram_, particleProgram_,
        smoothProgram_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<int, WaterGrid> waterGrids_;
    unsigned quadVao_ = 0, quadVbo_ = 0, skyVao_ = 0, skyVbo_ = 0;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<unsigned char> staging_;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    unsigned cubeTexture_ = 0;
    SceneBuffer scene_;
    std::shared_ptr<const CubeFaces> cubeUploaded_;

    DrawList list_;
    Mat4 lightViewProjection_;
    float shadowTexel_ = 0;
    bool shadowsDrawn_ = false;
    // The camera being drawn receives the shadows.
    bool cameraShadows_ = false;
    // The cameras' own pictures by texture name, and the names already reported as undrawable.
    std::map<std::string, std::unique_ptr<SceneBuffer>, std::less<>> targets_;
    std::set<std::string> reportedTargets_;
    static constexpr int kMaxTargetSize = 4096;
    bool reportedGlError_ = false;
    bool compilerReleased_ = false;
    bool reportedSceneError_ = false;
    FrameStats stats_;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlayId_ = 1;
};

}  // namespace engine
