// The geometry of one UI frame, built on the CPU without GL: vertices in screen pixels with the
// per-vertex data the UI shader needs (texture coordinates, colour, and the local frame of a rounded
// shape or a distance-field glyph), grouped into batches that share a texture. Widgets add geometry in
// their local units; the mesh maps it to the screen through the current element transform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Font;

// How the fragment colour is made.
enum class UiShade : uint8_t {
    Texture = 0,     // texture × colour (sprites; plain quads use a white texture)
    Text = 1,        // a distance-field glyph: coverage from the atlas's distance
    Shape = 2,       // a rounded rectangle from its distance function, optionally blurred (shadows)
    Silhouette = 3,  // the texture's alpha filled with the colour (a locked item's dark shape)
};

struct UiTextureKey {
    enum class Kind : uint8_t { White, Sprite, FontPage } kind = Kind::White;
    std::string sprite;         // Kind::Sprite: the picture's name
    const Font* font = nullptr;  // Kind::FontPage
    int page = 0;
    bool operator==(const UiTextureKey&) const = default;
};

struct UiVertex {
    float x, y;             // screen pixels
    float u, v;
    uint8_t r, g, b, a;
    float lx, ly;           // local position relative to the shape's centre
    float hw, hh;           // shape half size (local units)
    float radius, softness;  // shape corner radius and blur; text: softness in distance units
    float shade, param;     // UiShade; text: edge offset in distance units (positive is bolder)
};

struct UiBatch {
    UiTextureKey texture;
    uint32_t firstIndex = 0, indexCount = 0;
};

// What a piece of geometry is cut from: the full rect it spans, its texture coordinates across that
// rect, colours at the bottom and top (a vertical gradient), and the shading.
struct UiSurface {
    UiRect rect;
    UiRect uv{0, 0, 1, 1};
    Color color = Color::White();
    Color colorTop = Color::White();
    UiTextureKey texture;
    UiShade shade = UiShade::Texture;
    float radius = 0, softness = 0, param = 0;
};

class UiMesh {
public:
    void Clear();
    // The element transform and alpha applied to geometry added from now on.
    void SetTransform(const UiAffine& toScreen, float alpha) {
        toScreen_ = toScreen;
        alpha_ = alpha;
    }

    // A sub-rectangle of the surface (the whole of it, a fill's part, a shadow's blurred margin).
    void AddRect(const UiSurface& surface, const UiRect& part);
    // A convex polygon inside the surface, as a fan from its first point.
    void AddPolygon(const UiSurface& surface, const std::vector<Vec2>& points);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

    // Screen area covered by the triangles of the batches (overlaps counted twice): tests of fills.
    float CoveredArea() const;

private:
    UiVertex MakeVertex(const UiSurface& surface, Vec2 local) const;
    void BeginBatch(const UiTextureKey& key);

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiBatch> batches_;
    UiAffine toScreen_;
    float alpha_ = 1;
};

}  // namespace engine
