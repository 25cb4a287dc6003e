/*
 * Collects polygons into shared vertex and index lists, cut into batches that each cover a run of
 * indices with one texture. AddRect goes through AddPolygon, which opens a batch if needed, builds
 * the vertices and fans them into triangles. The current transform and alpha are baked into each
 * vertex, so later changes to them do not affect shapes already added.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace engine {

namespace {
// Clamping first keeps the value from wrapping; 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

void UiMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    toScreen_ = {};
    alpha_ = 1;
}

void UiMesh::BeginBatch(const UiTextureKey& key) {
    // Compares with the last batch only: textures A, B, A make three batches, which preserves the
    // drawing order.
    if (batches_.empty() || !(batches_.back().texture == key))
        batches_.push_back({key, static_cast<uint32_t>(indices_.size()), 0});
}

UiVertex UiMesh::MakeVertex(const UiSurface& s, Vec2 p) const {
    const Vec2 screen = toScreen_.Apply(p);
    // Measured against the surface's whole rect, so a partial polygon shows just its slice of the
    // texture and gradient. A zero side gives 0 instead of a division by zero.
    const float tx = s.rect.width != 0 ? (p.x - s.rect.x) / s.rect.width : 0;
    const float ty = s.rect.height != 0 ? (p.y - s.rect.y) / s.rect.height : 0;
    const Color c = Lerp(s.color, s.colorTop, Clamp01(ty));
    const Vec2 centre = s.rect.center();
    UiVertex v{};
    v.x = screen.x;
    v.y = screen.y;
    v.u = s.uv.x + tx * s.uv.width;
    v.v = s.uv.y + ty * s.uv.height;
    v.r = Byte(c.r);
    v.g = Byte(c.g);
    v.b = Byte(c.b);
    v.a = Byte(c.a * alpha_);
    v.lx = p.x - centre.x;
    v.ly = p.y - centre.y;
    v.hw = s.rect.width * 0.5f;
    v.hh = s.rect.height * 0.5f;
    v.radius = s.radius;
    v.softness = s.softness;
    v.shade = static_cast<float>(s.shade);
    v.param = s.param;
    return v;
}

void UiMesh::AddRect(const UiSurface& surface, const UiRect& part) {
    AddPolygon(surface, {part.min(), {part.x, part.y + part.height}, part.max(), {part.x + part.width, part.y}});
}

void UiMesh::AddPolygon(const UiSurface& surface, const std::vector<Vec2>& points) {
    if (points.size() < 3 || alpha_ <= 0) return;
    BeginBatch(surface.texture);
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (const Vec2& p : points) vertices_.push_back(MakeVertex(surface, p));
    // Four points give triangles 0,1,2 and 0,2,3. The fan fits convex outlines.
    for (uint32_t i = 1; i + 1 < points.size(); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    batches_.back().indexCount = static_cast<uint32_t>(indices_.size()) - batches_.back().firstIndex;
}

float UiMesh::CoveredArea() const {
    double area = 0;
    for (size_t i = 0; i + 2 < indices_.size() + 0; i += 3) {
        const UiVertex& a = vertices_[indices_[i]];
        const UiVertex& b = vertices_[indices_[i + 1]];
        const UiVertex& c = vertices_[indices_[i + 2]];
        // Half the cross product is a triangle's area; overlapping triangles count repeatedly.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return static_cast<float>(area);
}

}  // namespace engine
