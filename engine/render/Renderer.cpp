/*
 * Draws a world's frame with OpenGL: the shadow map first, then cameras that draw into textures,
 * then screen cameras into an offscreen scene buffer, which is finally copied to the window under
 * the overlays. Every pass follows the same path: the draw list is built for one view, its
 * instances are staged into one byte array, uploaded once, and drawn batch by batch from byte
 * offsets. The list, staging bytes and instance buffer are reused by the next pass, so offsets
 * hold only within their own. GL state is shared as well, and each step restores what the
 * following one relies on.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Image.h"
#include "engine/render/LiveList.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureUpload.h"
#include "engine/render/WaterSurface.h"

namespace engine {
using namespace gl;

namespace {

// Attribute locations: per-vertex data uses 0 and 1, and per-instance data up to five vec4s at
// locations 2 to 6.
constexpr int kPositionAttribute = 0, kNormalAttribute = 1, kFirstInstanceAttribute = 2,
              kMaxInstanceVectors = 5;
// Instance structs are passed as arrays of vec4, so their sizes must be multiples of 16 bytes and
// at most 80; otherwise the stride would not match the data.
constexpr int kInstanceVectors = sizeof(InstanceData) / 16, kParticleVectors = sizeof(ParticleInstance) / 16;

// Decodes a display colour with a 2.2 power curve, so 0.5 becomes about 0.22. Negative channels
// are raised to zero first, because a fractional power of a negative number is NaN.
Vec3 Linear(Color c) {
    return {std::pow(std::max(c.r, 0.0f), 2.2f), std::pow(std::max(c.g, 0.0f), 2.2f),
            std::pow(std::max(c.b, 0.0f), 2.2f)};
}

// A direction too short to normalise falls back to straight down, so the shadow fit and the
// shaders get a unit vector.
Vec3 LightDirection(const RenderSettings& s) {
    return s.lightDirection.SqrLength() > 1e-8f ? s.lightDirection.Normalized() : Vec3{0, -1, 0};
}

// A vertex array over a new buffer of xyz positions; left bound, so that an index buffer may join it.
void MakePositionArray(const float* positions, size_t floatCount, GLuint& vao, GLuint& vbo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floatCount * sizeof(float)), positions,
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPositionAttribute);
    // The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so the
    // binding above has to come first.
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
}

}  // namespace

// GL functions are loaded before Init because Init calls them. The renderer joins the world only
// once Init has succeeded; on failure the result carries the error and no renderer.
RendererCreate Renderer::Create(World& world, const SpriteLibrary* sprites, RendererOptions options) {
    RendererCreate out;
    if (std::string error = LoadFunctions(); !error.empty()) {
        out.error = "renderer: " + error;
        return out;
    }
    std::unique_ptr<Renderer> renderer(new Renderer(world, sprites, options));
    if (std::string error = renderer->Init(); !error.empty()) {
        out.error = "renderer: " + error;
        return out;
    }
    world.AddSubsystem(*renderer);
    out.renderer = std::move(renderer);
    return out;
}

Renderer::Renderer(World& world, const SpriteLibrary* sprites, RendererOptions options)
    : world_(world), sprites_(sprites), options_(options) {}

Renderer::~Renderer() {
    // The world may already be gone (a program tears its world down before its subsystems).
    if (World::HasCurrent() && &World::Current() == &world_) world_.RemoveSubsystem(*this);
    // The delete calls below need a current GL context.
    if (!ContextCurrent()) return;
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    for (auto& [res, g] : waterGrids_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    const GLuint vaos[] = {quadVao_, skyVao_};
    const GLuint buffers[] = {quadVbo_, skyVbo_, instanceVbo_};
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(3, buffers);
    glDeleteFramebuffers(1, &shadowFbo_);
    DeleteTexture(shadowTexture_);
    DeleteTexture(cubeTexture_);
    // The targets themselves are destroyed after this body, so their names are withdrawn first and
    // no lookup can return a picture that is gone.
    for (const auto& [name, target] : targets_) RenderTexture::Withdraw(name);
}

// Builds the programs, the shared geometry and the shadow map, stopping at the first failure. An
// empty string means success.
std::string Renderer::Init() {
    for (auto [program, source] : {std::pair{&meshProgram_, &shaders::kMesh},
                                   {&shadowProgram_, &shaders::kShadow},
                                   {&skyProgram_, &shaders::kSky},
                                   {&waterProgram_, &shaders::kWater},
                                   {&spriteProgram_, &shaders::kSprite},
                                   {&particleProgram_, &shaders::kParticle},
                                   {&smoothProgram_, &shaders::kEdgeSmooth}})
        if (std::string error = program->Build(*source); !error.empty()) return error;

    // A unit quad in the x-y plane (two triangles, wound to face -z) for pictures and particles.
    const float quad[] = {-0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0.5f,  0,
                          -0.5f, -0.5f, 0, 0.5f,  0.5f, 0, 0.5f, -0.5f, 0};
    MakePositionArray(quad, std::size(quad), quadVao_, quadVbo_);

    // One triangle covering the screen for the sky and for showing the scene.
    const float sky[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    // The corners (-1,-1), (3,-1) and (-1,3) enclose the whole clip square: its far corner (1,1)
    // lies exactly on the long edge, where x + y = 2.
    MakePositionArray(sky, std::size(sky), skyVao_, skyVbo_);
    glBindVertexArray(0);

    glGenBuffers(1, &instanceVbo_);

    // Shadow map: a depth texture compared in the shader (hardware filtered). 16 bits resolve a few
    // millimetres over the light's depth range, far finer than a texel (several centimetres), at half
    // the memory of 24 (which software rasterisers store in 32).
    const int size = std::max(options_.shadowMapSize, 16);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    SetClampedSampling(GL_TEXTURE_2D);
    // With comparison on, a shader lookup returns whether the reference depth is at or before the
    // stored one, that is, whether the point is lit, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so drawing to and reading from colour are both switched off
    // for this framebuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return "the shadow map framebuffer is incomplete (" + std::to_string(status) + ")";
    // Keeps the size really allocated: the shadow viewport, the light fit and the shaders' texel
    // size all read it back from the options.
    options_.shadowMapSize = size;
    ResetState();
    return {};
}

// Overlays are drawn in the order they were added. The returned id is what RemoveOverlay takes.
int Renderer::AddOverlay(Overlay overlay) {
    overlays_.emplace_back(nextOverlayId_, std::move(overlay));
    return nextOverlayId_++;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& entry) { return entry.first == id; });
}

// Uploads a mesh the first time its id is seen and returns the cached buffers afterwards. A mesh
// registered again under an old name has a new id and so gets buffers of its own. An upload leaves
// no vertex array bound, so callers bind theirs after this call.
Renderer::GpuMesh& Renderer::MeshFor(const MeshData& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.id);
    GpuMesh& gpu = it->second;
    if (!added) return gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(kNormalAttribute);
    glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    gpu.vertexCount = static_cast<int>(mesh.vertices.size());
    return gpu;
}

// Grids are cached by resolution. The limit of 254 gives 255 * 255 = 65025 vertices, which 16-bit
// indices can address. Clamping comes before the lookup, so out-of-range requests share the grid
// of the nearest limit.
Renderer::WaterGrid& Renderer::WaterGridFor(int resolution) {
    resolution = std::clamp(resolution, 1, 254);
    auto [it, added] = waterGrids_.try_emplace(resolution);
    WaterGrid& g = it->second;
    if (!added) return g;
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    const int n = resolution;
    // Positions span -0.5 to 0.5 on x and z, so the model matrix's scale is directly the water's
    // size.
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            vertices.insert(vertices.end(),
                            {static_cast<float>(x) / n - 0.5f, 0.0f, static_cast<float>(z) / n - 0.5f});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // i is the cell's near corner and j the same corner one row further along z. With n =
            // 2, the cell at x = 1, z = 0 has i = 1 and j = 4, giving triangles 1, 4, 5 and 1, 5,
            // 2.
            const auto i = static_cast<uint16_t>(z * (n + 1) + x);
            const auto j = static_cast<uint16_t>(i + n + 1);
            // Wound to face up (clockwise seen from above in this left-handed world).
            indices.insert(indices.end(), {i, j, static_cast<uint16_t>(j + 1), i,
                                           static_cast<uint16_t>(j + 1), static_cast<uint16_t>(i + 1)});
        }
    MakePositionArray(vertices.data(), vertices.size(), g.vao, g.vbo);
    glGenBuffers(1, &g.ebo);
    // The index buffer binding belongs to the vertex array that MakePositionArray left bound.
    // Unbinding that array any earlier would lose the connection.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(indices.size());
    return g;
}

// Appends bytes to the staging array and returns where they start. Callers keep offsets and not
// pointers, since a later append may move the storage; the same offsets then apply in the GL
// buffer.
size_t Renderer::Stage(const void* data, size_t bytes) {
    const size_t offset = staging_.size();
    staging_.resize(offset + bytes);
    // An empty batch may pass a null pointer, which memcpy does not accept even for zero bytes.
    if (bytes) std::memcpy(staging_.data() + offset, data, bytes);
    return offset;
}

// Uploads everything staged for the pass in one go. It must run after the last Stage() and before
// the first BindInstances() draw. The buffer's size only grows, so a small pass after a large one
// asks for the same storage size again, and it is at least 16 bytes even with nothing staged.
void Renderer::FlushInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Orphaning: the driver may keep drawing from the previous contents while we fill new storage.
    instanceCapacity_ = std::max(instanceCapacity_, staging_.size());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(instanceCapacity_, 16)), nullptr,
                 GL_STREAM_DRAW);
    if (!staging_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size()), staging_.data());
}

// Points a vertex array at one batch inside the shared instance buffer. The batch's start is
// carried by the attribute pointers, so each draw can begin at instance zero. With three vec4s,
// locations 2 to 4 are enabled with a stride of 48 bytes, and 5 and 6 are disabled.
void Renderer::BindInstances(unsigned vao, size_t byteOffset, int vec4Count) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = vec4Count * 16;
    for (int i = 0; i < kMaxInstanceVectors; ++i) {
        const GLuint a = static_cast<GLuint>(kFirstInstanceAttribute + i);
        if (i >= vec4Count) {
            // A vertex array shared by pictures and particles must not read past the particles' data.
            glDisableVertexAttribArray(a);
            continue;
        }
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(byteOffset + i * 16));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
}

// Puts GL into a known state with the window's framebuffer and the view rectangle selected. It
// runs before and after the overlays, so neither they nor the next frame inherit leftovers.
void Renderer::ResetState() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(view_.x, view_.y, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

// Draws a whole frame. Particles move first, so every camera sees them at the same moment, and the
// shadow map precedes the cameras because their lighting reads it.
void Renderer::Render() {
    stats_ = {};
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_GL_GetDrawableSize(window, &windowWidth_, &windowHeight_);
    view_ = FitAspect(windowWidth_, windowHeight_, options_.keepAspect);
    windowWidth_ = std::max(windowWidth_, 1);
    windowHeight_ = std::max(windowHeight_, 1);
    width_ = view_.width;
    height_ = view_.height;
    Camera::SetScreenSize(width_, height_);

    const float dt = Time::deltaTime();
    // The live list spans all worlds, so effects belonging to another world are passed over here,
    // as cameras are below.
    for (ParticleBurst* burst : LiveList<ParticleBurst>::All())
        if (&burst->world() == &world_) burst->Simulate(dt);

    std::vector<Camera*> cameras, targetCameras;
    for (Camera* c : LiveList<Camera>::All())
        if (&c->world() == &world_) (c->rendersToTexture() ? targetCameras : cameras).push_back(c);
    const auto byDepth = [](const Camera* a, const Camera* b) { return a->depth < b->depth; };
    // Lower depths are drawn first, so higher ones land on top. The stable sort keeps cameras of
    // equal depth in live-list order from frame to frame.
    std::stable_sort(cameras.begin(), cameras.end(), byDepth);
    std::stable_sort(targetCameras.begin(), targetCameras.end(), byDepth);

    const RenderSettings& settings = RenderSettings::Current();
    shadowsDrawn_ = false;
    // One shadow map serves the frame, fitted to the screen camera with the lowest depth. Its
    // reach is the nearer of the shadow distance and the far plane: 40 and 1000 give 40.
    if (!cameras.empty() && settings.shadowDistance > 0.0f) {
        const Camera& first = *cameras.front();
        const Transform& t = first.transform();
        const ShadowView view =
            FitShadow(t.position(), t.rotation(), first.fieldOfView, first.aspect(), first.nearClipPlane,
                      std::min(settings.shadowDistance, first.farClipPlane), LightDirection(settings),
                      options_.shadowMapSize);
        lightViewProjection_ = view.viewProjection;
        shadowTexel_ = view.texelSize;
        DrawShadowMap(lightViewProjection_);
        shadowsDrawn_ = true;
    }
    DrawTargets(targetCameras);

    if (std::string error = scene_.Fit(width_, height_); !error.empty() && !reportedSceneError_) {
        reportedSceneError_ = true;
        Log::Error("renderer: " + error + "; the 3D scene is not shown");
    }
    if (scene_.framebuffer()) {
        // What no camera covers shows the sky's horizon colour rather than an older frame.
        const Color c = settings.skybox.horizon;
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer());
        glViewport(0, 0, width_, height_);
        // glClear obeys the scissor rectangle and the write masks, so all of them are opened
        // before clearing the whole buffer.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, 1);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (Camera* camera : cameras) DrawCamera(*camera, scene_.framebuffer(), width_, height_);
    }
    stats_.cameras = static_cast<int>(cameras.size() + targetCameras.size());
    ShowScene();
    FinishFrame();
}

// Shows the last drawn scene again with freshly drawn overlays, without moving particles or
// drawing cameras. When there is no scene, or the window's size has changed, it falls back to a
// full Render(). The sizes are raised to 1 here just as Render() stored them, so a window of zero
// size still compares equal.
void Renderer::Redraw() {
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, &w, &h);
    // A window of another size needs the scene drawn at its size.
    if (!scene_.framebuffer() || std::max(w, 1) != windowWidth_ || std::max(h, 1) != windowHeight_) {
        Render();
        return;
    }
    stats_ = {};
    ShowScene();
    FinishFrame();
}

void Renderer::FinishFrame() {
    ResetState();
    // Indexing and reading the size anew on each turn keeps the loop valid when an overlay adds or
    // removes entries while running.
    for (size_t i = 0; i < overlays_.size(); ++i) {
        const Overlay overlay = overlays_[i].second;  // a copy: an overlay may remove itself
        Guarded("renderer overlay", [&] { overlay(width_, height_); });
    }
    ResetState();
    // Every program the game draws with has been built by the end of the first frame (the UI's at its
    // first draw): the driver may now drop its compiler's built-in library, megabytes on a software GL. A
    // later compile loads it again.
    if (!compilerReleased_) {
        glReleaseShaderCompiler();
        compilerReleased_ = true;
    }
    if (sprites_) sprites_->EndFrame();
    // A GL error means something draws wrongly; say so once rather than every frame.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;
        char code[16];
        // The code is printed in hexadecimal, as GL headers list it: an invalid operation reads
        // 0x0502.
        std::snprintf(code, sizeof code, "0x%04x", error);
        Log::Error(std::string("renderer: GL error ") + code + " during a frame (reported once)");
    }
}

// Renders the depth of all shadow casters as seen from the light. It fills the same list and
// instance buffer that DrawCamera uses, so it has to finish before any camera starts.
void Renderer::DrawShadowMap(const Mat4& lightViewProjection) {
    list_.BuildShadowCasters(world_, lightViewProjection);
    BeginInstances();
    std::vector<size_t> offsets;
    // An offset is stored for empty batches too, so that offsets and batches share an index in the
    // draw loop.
    for (const MeshBatch& b : list_.casterBatches())
        offsets.push_back(Stage(b.instances.data(), b.instances.size() * sizeof(InstanceData)));
    FlushInstances();

    const int size = options_.shadowMapSize;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Only depth is wanted, so colour writes are masked off; they must be back on before a later
    // pass clears or draws colour.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Thin pieces (planes, pictures) must cast from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, so that a lit surface does not shadow itself
    // through rounding. The first factor grows with the surface's slope, the second is a constant
    // number of depth steps.
    glPolygonOffset(1.5f, 3.0f);
    shadowProgram_.Use();
    shadowProgram_.Set("uLightViewProj", lightViewProjection);
    const auto& batches = list_.casterBatches();
    for (size_t i = 0; i < batches.size(); ++i) {
        if (batches[i].instances.empty()) continue;
        const GpuMesh& gpu = MeshFor(*batches[i].mesh);
        BindInstances(gpu.vao, offsets[i], kInstanceVectors);
        glDrawArraysInstanced(GL_TRIANGLES, 0, gpu.vertexCount,
                              static_cast<GLsizei>(batches[i].instances.size()));
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws each texture camera into the buffer of its texture's name, then publishes the result.
// Cameras may share a name: the first clears the buffer, later ones draw over it. Buffers that
// received no picture this frame are withdrawn and freed at the end.
void Renderer::DrawTargets(const std::vector<Camera*>& cameras) {
    // These views point into the cameras' own name strings, which stay put for the length of this
    // call.
    std::vector<std::string_view> drawn;
    for (Camera* camera : cameras) {
        const std::string& name = camera->targetTexture;
        std::unique_ptr<SceneBuffer>& target = targets_[name];
        if (!target) target = std::make_unique<SceneBuffer>();
        const Vec2 size = camera->targetPixels();
        // The size is rounded and held between 1 and the limit, so a zero or huge request still
        // gives a usable buffer.
        const int w = std::clamp(static_cast<int>(std::lround(size.x)), 1, kMaxTargetSize),
                  h = std::clamp(static_cast<int>(std::lround(size.y)), 1, kMaxTargetSize);
        if (std::string error = target->Fit(w, h, true); !error.empty()) {
            // The insertion succeeds only the first time a name fails, which limits the message to
            // one per texture.
            if (reportedTargets_.insert(name).second)
                Log::Error("renderer: " + error + "; the camera's texture \"" + name + "\" is not drawn");
            continue;
        }
        if (std::find(drawn.begin(), drawn.end(), name) == drawn.end()) {
            // What no camera covers stays transparent, so the UI shows what is behind the picture.
            glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
            glViewport(0, 0, w, h);
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            drawn.push_back(name);
        }
        DrawCamera(*camera, target->framebuffer(), w, h);
        // The smaller levels are made from the finished picture, so this has to follow the draw.
        // With a shared name it is repeated after each camera.
        target->GenerateMipmaps();
        RenderTexture::Publish(name, {target->colorTexture(), w, h});
    }
    // A texture whose camera no longer draws is freed.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (std::find(drawn.begin(), drawn.end(), it->first) != drawn.end()) {
            ++it;
            continue;
        }
        // Withdrawing comes first because erasing destroys both the buffer and the key string
        // passed here.
        RenderTexture::Withdraw(it->first);
        it = targets_.erase(it);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the world through one camera into the given framebuffer: opaque meshes, sky, water, then
// pictures and particles. Everything is staged and uploaded before the first draw, so the passes
// only switch offsets.
void Renderer::DrawCamera(Camera& camera, unsigned framebuffer, int width, int height) {
    const Transform& t = camera.transform();
    const Vec3 eye = t.position();
    const Quat rotation = t.rotation();
    // The view matrix is applied first and the projection second, which is why the projection
    // stands on the left.
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();

    list_.Build(world_, viewProjection, eye, camera.cullingMask, sprites_);
    BeginInstances();
    std::vector<size_t> meshOffsets, spriteOffsets;
    for (const MeshBatch& b : list_.meshBatches())
        meshOffsets.push_back(Stage(b.instances.data(), b.instances.size() * sizeof(InstanceData)));
    for (const SpriteBatch& b : list_.spriteBatches())
        spriteOffsets.push_back(Stage(b.instances.data(), b.instances.size() * sizeof(InstanceData)));
    const auto& particles = list_.particles();
    const size_t particleOffset = Stage(particles.data(), particles.size() * sizeof(ParticleInstance));
    FlushInstances();

    const auto& vp = camera.viewport;
    // The camera's viewport is given in fractions of the target: on a target 1280 wide, x = 0.5
    // and width = 0.5 give pixels 640 to 1280.
    const int x = static_cast<int>(std::lround(vp.x * width)),
              y = static_cast<int>(std::lround(vp.y * height));
    const int w = static_cast<int>(std::lround(vp.width * width)),
              h = static_cast<int>(std::lround(vp.height * height));
    // The shadow map covers the screen cameras' view only.
    cameraShadows_ = shadowsDrawn_ && !camera.rendersToTexture();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so without this a camera covering part
    // of the target would clear all of it.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearDepthf(1.0f);
    const RenderSettings& settings = RenderSettings::Current();
    // The last two cases leave the colour already there, so the camera draws on top of earlier
    // ones. DepthOnly also forgets their depth, so nothing they drew can hide this camera's
    // objects.
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox: {
            const Color c = settings.skybox.horizon;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearFlags::SolidColor: {
            // A texture keeps the colour's alpha: a transparent background lets the UI show through.
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, camera.rendersToTexture() ? c.a : 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }

    // Texture units are fixed by convention: 0 for pictures, 1 for the shadow map, 2 for the sky
    // cube. Unit 0 is made active again because DrawSprites binds its textures without choosing a
    // unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces are clockwise on screen, matching the winding of the meshes and the water grid.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // Opaque meshes fill the depth buffer first, so the blended things drawn later are hidden
    // correctly behind them.
    DrawMeshes(viewProjection, eye, meshOffsets);
    if (camera.clearFlags == Camera::ClearFlags::Skybox) DrawSky(viewProjection, eye);

    glEnable(GL_BLEND);
    // Colour uses ordinary straight-alpha blending, but alpha has its own factors so that coverage
    // adds up: 0.5 over an empty texture stays 0.5, where the colour factors would store 0.25.
    // This matters for cameras whose texture is shown by the UI.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Water is blended but still writes depth, so pictures and particles beneath its surface are
    // rejected by the depth test.
    DrawWater(viewProjection, eye);
    // Pictures and particles are visible from both sides and write no depth, so their transparent
    // edges cannot cut holes into one another.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    DrawSprites(viewProjection, eye, spriteOffsets);
    DrawParticles(viewProjection, eye, rotation * Vec3::Right(), rotation * Vec3::Up(), particleOffset);
    // Depth writes are turned back on because a later depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // Counts add up over cameras, so an object seen by two cameras is counted twice.
    stats_.meshInstances += list_.MeshInstanceCount();
    stats_.particles += static_cast<int>(particles.size());
    for (const SpriteBatch& b : list_.spriteBatches()) stats_.sprites += static_cast<int>(b.instances.size());
}

// Sets the camera, light, ambient, fog and shadow values shared by the mesh, water, picture and
// particle programs. Each caller has already made the program current with Use().
void Renderer::SetLighting(GlProgram& p, Vec3 eye) {
    const RenderSettings& s = RenderSettings::Current();
    p.Set("uCameraPos", eye);
    p.Set("uLightDir", LightDirection(s));
    p.Set("uLightColor", Linear(s.lightColor) * s.lightIntensity);
    p.SetColor("uAmbientSky", s.ambientSkyColor, true);
    p.SetColor("uAmbientEquator", s.ambientEquatorColor, true);
    p.SetColor("uAmbientGround", s.ambientGroundColor, true);
    // Packed as start, end, on/off, unused: the default settings give (20, 80, 0, 0).
    p.Set("uFog", Vec4{s.fogStartDistance, s.fogEndDistance, s.fog ? 1.0f : 0.0f, 0});
    p.SetColor("uFogColor", s.fogColor, true);
    p.Set("uShadowMap", 1);
    // Packed as on/off, strength, size of one texel in texture coordinates, and shadow distance. A
    // map 2048 wide has texels of 1/2048, about 0.00049.
    p.Set("uShadow", Vec4{cameraShadows_ ? 1.0f : 0.0f, Clamp01(s.shadowStrength),
                          1.0f / static_cast<float>(options_.shadowMapSize), s.shadowDistance});
    p.Set("uLightViewProj", lightViewProjection_);
    // One and a half shadow texels, so the offset follows the map's resolution: texels of 0.04
    // units give 0.06.
    p.Set("uNormalOffset", shadowTexel_ * 1.5f);
}

// Draws each mesh batch in one instanced call. The offsets must come from the same list build, in
// the same batch order.
void Renderer::DrawMeshes(const Mat4& viewProjection, Vec3 eye, const std::vector<size_t>& offsets) {
    meshProgram_.Use();
    meshProgram_.Set("uViewProj", viewProjection);
    SetLighting(meshProgram_, eye);
    const auto& batches = list_.meshBatches();
    for (size_t i = 0; i < batches.size(); ++i) {
        if (batches[i].instances.empty()) continue;
        const GpuMesh& gpu = MeshFor(*batches[i].mesh);
        BindInstances(gpu.vao, offsets[i], kInstanceVectors);
        const auto count = static_cast<GLsizei>(batches[i].instances.size());
        glDrawArraysInstanced(GL_TRIANGLES, 0, gpu.vertexCount, count);
        ++stats_.drawCalls;
        // A mesh of 36 vertices drawn ten times adds 36 / 3 * 10 = 120 triangles.
        stats_.triangles += gpu.vertexCount / 3 * count;
    }
}

void Renderer::DrawSky(const Mat4& viewProjection, Vec3 eye) {
    const RenderSettings& s = RenderSettings::Current();
    const SkyMaterial& sky = s.skybox;
    // The cube picture is used only when it is selected, present and not empty; otherwise the sky
    // is drawn from its three colours.
    const bool cube = sky.kind == SkyMaterial::Kind::Cube && sky.cube && sky.cube->size > 0;
    // Uploads only when the settings refer to a different cube than last time. The cube object is
    // compared and not its pixels, so a change made in place would go unnoticed.
    if (cube && cubeUploaded_ != sky.cube) {
        DeleteTexture(cubeTexture_);
        cubeTexture_ = CreateCubeTexture(*sky.cube);
        cubeUploaded_ = sky.cube;
    }
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    // The inverse takes points on the screen back into the world.
    skyProgram_.Set("uInvViewProj", viewProjection.Inverse());
    skyProgram_.Set("uCameraPos", eye);
    skyProgram_.SetColor("uTop", sky.top, false);
    skyProgram_.SetColor("uHorizon", sky.horizon, false);
    skyProgram_.SetColor("uBottom", sky.bottom, false);
    skyProgram_.Set("uSkyParams", Vec2{std::max(sky.horizonSharpness, 0.05f), sky.sunGlow});
    // The light direction points away from the sun, so it is negated to point toward it.
    skyProgram_.Set("uSunDir", -LightDirection(s));
    skyProgram_.SetColor("uSunColor", s.lightColor, false);
    skyProgram_.Set("uUseCube", cube ? 1.0f : 0.0f);
    skyProgram_.Set("uCube", 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube ? cubeTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(skyVao_);
    // The covering triangle is counter-clockwise and would be culled as a back face. Culling is
    // turned on again below because the water pass relies on it.
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Draws each water surface on its own, since every one has its own uniforms. Surfaces of equal
// resolution share a grid, and no instance data is bound.
void Renderer::DrawWater(const Mat4& viewProjection, Vec3 eye) {
    if (list_.waters().empty()) return;
    const RenderSettings& s = RenderSettings::Current();
    waterProgram_.Use();
    waterProgram_.Set("uViewProj", viewProjection);
    SetLighting(waterProgram_, eye);
    // Grazing views reflect the sky just above the horizon.
    waterProgram_.SetColor("uReflect", Lerp(s.skybox.horizon, s.skybox.top, 0.35f), true);
    for (const WaterSurface* water : list_.waters()) {
        const Transform& t = water->transform();
        const Vec3 scale = t.lossyScale();
        // The unit grid is stretched to size times object scale: a size of 10 by 4 on an object
        // scaled by 2 covers 20 by 8. The vertical scale stays 1, so the object's scale does not
        // change the wave height.
        waterProgram_.Set("uModel", Mat4::TRS(t.position(), t.rotation(),
                                              {water->size.x * scale.x, 1.0f, water->size.y * scale.z}));
        waterProgram_.Set("uWave",
                          Vec4{water->waveHeight, water->waveLength, water->waveSpeed, Time::time()});
        waterProgram_.SetColor("uShallow", water->shallowColor, true);
        waterProgram_.SetColor("uDeep", water->deepColor, true);
        waterProgram_.Set("uWaterParams", Vec2{water->highlight, Clamp01(water->opacity)});
        const WaterGrid& grid = WaterGridFor(water->resolution);
        glBindVertexArray(grid.vao);
        glDrawElements(GL_TRIANGLES, grid.indexCount, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += grid.indexCount / 3;
    }
}

// Draws flat pictures, one instanced quad call per batch, with the batch's texture on unit 0.
void Renderer::DrawSprites(const Mat4& viewProjection, Vec3 eye, const std::vector<size_t>& offsets) {
    const auto& batches = list_.spriteBatches();
    if (batches.empty()) return;
    spriteProgram_.Use();
    spriteProgram_.Set("uViewProj", viewProjection);
    SetLighting(spriteProgram_, eye);
    spriteProgram_.Set("uTexture", 0);
    // Pictures lie on surfaces: pull them forward in depth rather than fight the surface.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (size_t i = 0; i < batches.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, batches[i].sprite->texture);
        BindInstances(quadVao_, offsets[i], kInstanceVectors);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batches[i].instances.size()));
        ++stats_.drawCalls;
    }
    // The offset is switched off again so that the particles drawn next keep their true depth.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Draws all particles in a single call, whatever effect they came from. The camera's right and up
// axes are passed along so that the quads can be turned to face it.
void Renderer::DrawParticles(const Mat4& viewProjection, Vec3 eye, Vec3 right, Vec3 up, size_t offset) {
    const auto& particles = list_.particles();
    if (particles.empty()) return;
    particleProgram_.Use();
    particleProgram_.Set("uViewProj", viewProjection);
    SetLighting(particleProgram_, eye);
    particleProgram_.Set("uCamRight", right);
    particleProgram_.Set("uCamUp", up);
    // The quad's vertex array was last set up for pictures, so its instance attributes are pointed
    // at the particle data before drawing.
    BindInstances(quadVao_, offset, kParticleVectors);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles.size()));
    ++stats_.drawCalls;
}

// Copies the finished scene to the window, with edge smoothing if enabled. It only reads the
// scene's colour, which is why Redraw() can call it again without drawing the world.
void Renderer::ShowScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer());
    // The depth of the scene is done with: a tiled GPU need not write it back to memory.
    const GLenum depth = GL_DEPTH_ATTACHMENT;
    // This acts on the bound framebuffer, so it must come before the switch to the window.
    if (scene_.framebuffer()) glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth_, windowHeight_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // If the view fills the window, the covering triangle overwrites every pixel and no clear is
    // needed. Otherwise black is cleared over the whole window, which makes the bars, or a plain
    // black window when there is no scene.
    const bool bars = width_ != windowWidth_ || height_ != windowHeight_;
    if (!scene_.framebuffer() || bars) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!scene_.framebuffer()) return;
    }
    glViewport(view_.x, view_.y, width_, height_);
    smoothProgram_.Use();
    smoothProgram_.Set("uScene", 0);
    smoothProgram_.Set("uTexel", Vec2{1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)});
    smoothProgram_.Set("uSmooth", options_.smoothEdges ? 1.0f : 0.0f);
    // Window pixel coordinates count from the window's corner, so the shader is told where the
    // view begins when there are bars.
    smoothProgram_.Set("uOrigin", Vec2{static_cast<float>(view_.x), static_cast<float>(view_.y)});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.colorTexture());
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Reads the window's framebuffer and writes it as a PNG. It needs a rendered frame, since Render()
// is what records the window's size; the result's error text comes from the size check or from
// writing the file.
ScreenshotResult Renderer::Screenshot(const std::filesystem::path& path) const {
    ScreenshotResult out;
    if (windowWidth_ <= 0 || windowHeight_ <= 0) {
        out.error = "nothing has been rendered yet to write to '" + path.string() + "'";
        return out;
    }
    // The whole window, bars and all: what the player sees.
    std::vector<uint8_t> pixels(static_cast<size_t>(windowWidth_) * windowHeight_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are read without padding, which the stride used for flipping assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowWidth_, windowHeight_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run from the bottom; PNG rows from the top: flipped in place, so that the frame is held
    // once. The frame is opaque whatever alpha says.
    const size_t stride = static_cast<size_t>(windowWidth_) * 4;
    // Only half the rows are visited, as each swap settles two. With five rows, 0 swaps with 4 and
    // 1 with 3, and the middle row stays.
    for (int y = 0; y < windowHeight_ / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((windowHeight_ - 1 - y) * stride));
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    out.error = WritePng(path, windowWidth_, windowHeight_, pixels);
    return out;
}

}  // namespace engine
