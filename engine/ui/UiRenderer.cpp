/*
 * Turns a finished mesh into GL draw calls through one program whose fragment shader branches on
 * each vertex's shade value. The constructor builds the program, the vertex layout and a white
 * pixel; Draw then uploads the whole mesh and walks its batches in order, resolving each texture
 * key to a GL texture and a UV rectangle. Font pages are cached by font address and page number
 * and refreshed during that walk, while sprites are looked up by name for every batch.
 */
#include "engine/ui/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

// Maps the mesh's bottom-left, y-up space to clip space: on a 1080 by 1920 screen, (540, 1920)
// becomes (0, 1). uUvRect places a batch's 0..1 coordinates inside its part of the texture. The
// mode is flat because a shade number must not be interpolated between vertices.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aMode;
uniform vec2 uScreen;
uniform vec4 uUvRect;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
flat out vec2 vMode;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vMode = aMode;
}
)";

// RoundedBox is negative inside and zero on the edge: for half size (50, 20) and radius 10, the
// point (50, 0) gives q = (10, -10) and a distance of 10 - 10 = 0, while the centre gives -20. A
// blurred shape fades over softness on both sides of the edge; a sharp one fades over about one
// screen pixel, measured with fwidth so that it holds at any scale. For text, a positive offset
// lowers the threshold, so 0.1 moves it from 0.5 to 0.4 and thickens the glyph.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
flat in vec2 vMode;
out vec4 fragColor;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    int shade = int(vMode.x + 0.5);
    vec4 c = vColor;
    if (shade == 0) {
        c *= texture(uTexture, vUv);
    } else if (shade == 1) {
        float d = texture(uTexture, vUv).r;
        float edge = 0.5 - vMode.y;
        float w = max(fwidth(d) * 0.75, vShape.w);
        c.a *= smoothstep(edge - w, edge + w, d);
    } else if (shade == 2) {
        float d = RoundedBox(vLocal, vShape.xy, vShape.z);
        if (vShape.w > 0.0) {
            c.a *= 1.0 - smoothstep(-vShape.w, vShape.w, d);
        } else {
            float pixel = max(length(fwidth(vLocal)) * 0.7071, 1e-4);
            c.a *= clamp(0.5 - d / pixel, 0.0, 1.0);
        }
    } else {
        c.a *= texture(uTexture, vUv).a;
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Leaves the new texture bound to the active unit, so a caller that draws afterwards has to bind
// its own. The caller owns the returned name.
GLuint MakeTexture(GLint internalFormat, GLenum format, int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows arrive tightly packed; the default alignment of 4 would expect padding after
    // one-byte-per-pixel rows whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    gl::SetClampedSampling(GL_TEXTURE_2D);
    return texture;
}

}  // namespace

// A failed function load skips the shader build. Either error is logged and not thrown, and Draw
// checks the program's id before it draws.
UiRenderer::UiRenderer() {
    // GlProgram calls GL through the engine's loaded entry points (loading again for one context is free).
    if (std::string error = gl::LoadFunctions(); !error.empty())
        Log::Error("UI renderer: " + error);
    else if (error = program_.Build({"UI", kVertexShader, kFragmentShader}); !error.empty())
        Log::Error("UI renderer: " + error);

    // The vertex array records the index buffer binding and, at each attribute call, the vertex
    // buffer bound at that moment, so both buffers are bound before the attributes are described.
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto attribute = [](GLuint index, GLint count, GLenum type, GLboolean normalized, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, type, normalized, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, x));
    attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, u));
    // Normalized, so the bytes 0..255 reach the shader as 0..1.
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, r));
    attribute(3, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, lx));
    // Reads hw, hh, radius and softness as one vec4, and the next call reads shade and param as
    // one vec2. These fields must stay adjacent and in this order in UiVertex.
    attribute(4, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, hw));
    attribute(5, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shade));
    glBindVertexArray(0);

    // Sampling white leaves texture × colour equal to the colour, so untextured quads need no
    // shader of their own.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(GL_RGBA8, GL_RGBA, 1, 1, white);
}

// Deletes just the textures made here. Those found through RenderTexture or the sprite source
// belong to others and are left alone.
UiRenderer::~UiRenderer() {
    for (const auto& [key, page] : fontPages_) glDeleteTextures(1, &page.texture);
    for (const auto& [name, sprite] : own_) glDeleteTextures(1, &sprite.texture);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::RegisterSprite(const std::string& name, const std::vector<uint8_t>& rgba, int width,
                                int height) {
    // The cast comes first so that the product is computed in size_t. A 2 by 3 picture needs 24
    // bytes; extra bytes are ignored, and a refused call keeps the picture already registered
    // under the name.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("UI sprite '" + name + "' has no pixels for its size");
        return;
    }
    // Replacing a picture frees its old texture, so a UiSpriteTexture returned earlier for this
    // name must not be kept across the call.
    if (const auto it = own_.find(name); it != own_.end()) glDeleteTextures(1, &it->second.texture);
    own_[name] = {MakeTexture(GL_RGBA8, GL_RGBA, width, height, rgba.data()),
                  {0, 0, 1, 1},
                  {static_cast<float>(width), static_cast<float>(height)}};
}

std::optional<UiSpriteTexture> UiRenderer::FindSprite(const std::string& name) {
    if (const auto it = own_.find(name); it != own_.end()) return it->second;
    // What a camera drew into a texture of that name.
    if (const auto drawn = RenderTexture::Find(name))
        return UiSpriteTexture{drawn->texture, {0, 0, 1, 1}, {static_cast<float>(drawn->width), static_cast<float>(drawn->height)}};
    if (source_)
        if (auto found = source_(name)) return found;
    // insert reports true just the first time, which keeps a picture missing in every frame from
    // flooding the log.
    if (reportedMissing_.insert(name).second) Log::Warning("UI picture not found: \"" + name + "\"");
    return std::nullopt;
}

// The returned reference points into a std::map, so adding other pages does not invalidate it.
const UiRenderer::FontPageTexture& UiRenderer::FontTexture(const Font& font, int page) {
    FontPageTexture& entry = fontPages_[{&font, page}];
    const Font::Page& pixels = font.pages()[page];
    // A sub-image upload cannot resize a texture, so a page whose row count changed gets a new
    // one; with equal rows, a changed version rewrites the pixels in place.
    if (entry.texture && entry.rows != pixels.rows) {
        glDeleteTextures(1, &entry.texture);
        entry.texture = 0;
    }
    if (!entry.texture) {
        entry.texture = MakeTexture(GL_R8, GL_RED, Font::kPageSize, pixels.rows, pixels.pixels.data());
    } else if (entry.version != pixels.version) {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kPageSize, pixels.rows, GL_RED, GL_UNSIGNED_BYTE,
                        pixels.pixels.data());
    }
    entry.version = pixels.version;
    entry.rows = pixels.rows;
    return entry;
}

void UiRenderer::Draw(const UiMesh& mesh, Vec2 screen, int viewportWidth, int viewportHeight) {
    if (mesh.indices().empty() || !program_.id()) return;
    // The caller's depth, culling and blending switches are remembered here and put back at the
    // end, since the UI is drawn flat, in order and with either winding.
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are straight alpha, but alpha itself is added with factor one: 0.5 over 0.5 gives
    // 0.75, where the colour's factors would give 0.5 and make the target more transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Drawn where the caller's viewport starts: inside the bars when the picture keeps an aspect.
    GLint origin[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, origin);
    glViewport(origin[0], origin[1], viewportWidth, viewportHeight);

    program_.Use();
    program_.Set("uScreen", screen);
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // glBufferData replaces the whole store, so the buffers follow the mesh's size from frame to
    // frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(UiVertex)),
                 mesh.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STREAM_DRAW);

    for (const UiBatch& batch : mesh.batches()) {
        // White is also the fallback: a sprite that is not found keeps this texture and the full
        // UV rectangle.
        GLuint texture = white_;
        UiRect uv{0, 0, 1, 1};
        switch (batch.texture.kind) {
            case UiTextureKey::Kind::White:
                break;
            case UiTextureKey::Kind::FontPage: {
                const FontPageTexture& page = FontTexture(*batch.texture.font, batch.texture.page);
                texture = page.texture;
                // Rescales v from a full kPageSize height to the rows the texture really has: with
                // half as many rows the factor is 2, and v = 0.25 samples at 0.5. The max avoids
                // dividing by zero.
                uv.height = static_cast<float>(Font::kPageSize) / static_cast<float>(std::max(page.rows, 1));
                break;
            }
            case UiTextureKey::Kind::Sprite:
                if (const auto sprite = FindSprite(batch.texture.sprite)) {
                    texture = sprite->texture;
                    uv = sprite->uv;
                }
                break;
        }
        // Bound after the switch because FontTexture may have bound another texture while
        // uploading.
        glBindTexture(GL_TEXTURE_2D, texture);
        program_.Set("uUvRect", Vec4{uv.x, uv.y, uv.width, uv.height});
        // With an index buffer bound, the pointer argument is a byte offset: firstIndex 6 starts
        // at byte 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glUseProgram(0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace engine
