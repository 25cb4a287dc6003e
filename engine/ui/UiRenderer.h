// Draws a UI mesh with OpenGL ES 3.0: one shader for sprites, distance-field text, rounded shapes with
// soft edges, and silhouettes; one upload of the frame's vertices; one draw per batch. Font pages are
// uploaded when their glyphs change. Pictures come from a sprite source (by name); the renderer's own
// textures (RegisterSprite) serve procedural pictures and tests, and a camera's texture (RenderTexture)
// is found by its name before the source. A missing picture is reported once and
// drawn as a plain shape. Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Font;

struct UiSpriteTexture {
    unsigned texture = 0;   // GL texture name
    UiRect uv{0, 0, 1, 1};  // the picture's part of the texture
    Vec2 pixelSize;         // the picture's size in pixels
};

class UiRenderer {
public:
    using SpriteSource = std::function<std::optional<UiSpriteTexture>(const std::string& name)>;

    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Where pictures come from when the renderer has none of its own under that name.
    void SetSpriteSource(SpriteSource source) { source_ = std::move(source); }
    // A picture from straight-alpha RGBA pixels, rows bottom-up.
    void RegisterSprite(const std::string& name, const std::vector<uint8_t>& rgba, int width, int height);
    std::optional<UiSpriteTexture> FindSprite(const std::string& name);

    // Draws over the current framebuffer; `screen` is the UI's size in its units (the mesh's space).
    void Draw(const UiMesh& mesh, Vec2 screen, int viewportWidth, int viewportHeight);

private:
    struct FontPageTexture {
        unsigned texture = 0;
        uint32_t version = 0;
        int rows = 0;
    };
    // The page's texture, uploaded again when its glyphs changed.
    const FontPageTexture& FontTexture(const Font& font, int page);

    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    std::map<std::pair<const Font*, int>, FontPageTexture> fontPages_;
    std::unordered_map<std::string, UiSpriteTexture> own_;
    SpriteSource source_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
