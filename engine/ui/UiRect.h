// Rectangles and 2D affine maps of the UI: a rect in an element's local units, and the map from those
// units to screen pixels (origin bottom-left, y up) that the element's transform chain makes.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const UiRect&) const = default;
};

// p' = origin + ex * p.x + ey * p.y
struct UiAffine {
    Vec2 origin{0, 0}, ex{1, 0}, ey{0, 1};

    constexpr Vec2 Apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
    // The local point of a screen point; a degenerate map (zero scale) answers nothing sensible, so
    // callers test Invertible first.
    constexpr float Determinant() const { return ex.x * ey.y - ex.y * ey.x; }
    constexpr bool Invertible() const { return Determinant() > 1e-12f || Determinant() < -1e-12f; }
    constexpr Vec2 Inverse(Vec2 p) const {
        const Vec2 d = p - origin;
        const float det = Determinant();
        return {(d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det};
    }
    // This map applied after `inner`: p -> this(inner(p)).
    constexpr UiAffine After(const UiAffine& inner) const {
        return {Apply(inner.origin), ex * inner.ex.x + ey * inner.ex.y, ex * inner.ey.x + ey * inner.ey.y};
    }
    // Scales about a screen point (the press squash of a button, a pulse).
    UiAffine ScaledAbout(Vec2 pivot, float s) const {
        return {pivot + (origin - pivot) * s, ex * s, ey * s};
    }
};

}  // namespace engine
