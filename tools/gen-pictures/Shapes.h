// Vector shapes as signed distance functions (pixels; negative inside) and the painting of them.
// One distance sample per pixel centre gives an exact one-pixel anti-aliased edge at any scale,
// which keeps procedural icons crisp; `softness` widens the edge for glows and soft shadows.
#pragma once

#include <functional>
#include <vector>

#include "Image.h"

namespace pictures {

struct Vec2 {
    float x = 0, y = 0;
};

using Shape = std::function<float(Vec2)>;
using Paint = std::function<Color(Vec2)>;

Shape Circle(Vec2 centre, float radius);
// An axis-aligned ellipse (distance approximated by scaling, exact enough for edge anti-aliasing).
Shape Ellipse(Vec2 centre, Vec2 radii);
// An axis-aligned box given by its centre and half extents, corners rounded by `radius`.
Shape RoundedBox(Vec2 centre, Vec2 half, float radius);
// A stroke from a to b with round caps.
Shape Capsule(Vec2 a, Vec2 b, float halfWidth);
// A closed polygon, points in either winding order.
Shape Polygon(std::vector<Vec2> points);
// A five-pointed star pointing up; `inner` is the radius of its inner corners.
Shape Star(Vec2 centre, float outer, float inner, float cornerRadius);
// A circular arc of the given radius from angle `from` to `to` (radians, 0 = right, clockwise on screen).
Shape Arc(Vec2 centre, float radius, float from, float to, float halfWidth);

Shape Union(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
// Grows (positive) or shrinks (negative) a shape.
Shape Grow(Shape shape, float by);
// The band of width 2 * halfWidth around a shape's edge.
Shape Outline(Shape shape, float halfWidth);
Shape Rotate(Shape shape, Vec2 pivot, float radians);

Paint Solid(Color color);
// From `top` at y0 to `bottom` at y1, clamped beyond.
Paint VerticalGradient(float y0, Color top, float y1, Color bottom);
Paint RadialGradient(Vec2 centre, float radius, Color inner, Color outer);

// Paints `paint` wherever `shape` covers a pixel centre, blended over what is there.
void Fill(Image& image, const Shape& shape, const Paint& paint, float softness = 1.0f);
void Fill(Image& image, const Shape& shape, Color color, float softness = 1.0f);

}  // namespace pictures
