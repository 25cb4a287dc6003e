// Distance functions of the primitive shapes and their anti-aliased painting.
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pictures {

namespace {

// Describes shapes as functions that return a signed distance for a point, and paints them. The
// primitives build such functions, and the combinators wrap them in further functions, so nothing
// is computed until Fill samples the finished shape at the pixel centres. Fill turns the distance
// into coverage, asks the paint for a colour at the same point and hands both to Image::Blend.
// Captured shapes are held by value, so a result does not depend on the lifetime of its parts.
float Length(Vec2 v) {
    return std::hypot(v.x, v.y);
}
Vec2 Minus(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

Shape Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return Length(Minus(p, centre)) - radius; };
}

// The scaled length is 1 on the edge, and the smaller radius turns it back into pixels. Both radii
// must be non-zero.
Shape Ellipse(Vec2 centre, Vec2 radii) {
    return [=](Vec2 p) {
        const float scaled = Length({(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y});
        return (scaled - 1.0f) * std::min(radii.x, radii.y);
    };
}

Shape RoundedBox(Vec2 centre, Vec2 half, float radius) {
    return [=](Vec2 p) {
        // Measures from the box shrunk by the radius, which is taken off again at the end. With
        // half extents 10 and radius 3, a point 12 right of the centre has qx = 5 and distance 5 -
        // 3 = 2.
        const float qx = std::abs(p.x - centre.x) - half.x + radius;
        const float qy = std::abs(p.y - centre.y) - half.y + radius;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Capsule(Vec2 a, Vec2 b, float halfWidth) {
    return [=](Vec2 p) {
        const Vec2 pa = Minus(p, a), ba = Minus(b, a);
        const float lengthSq = Dot(ba, ba);
        // Clamping t to the segment is what makes the caps round. If a equals b, t is 0 and the
        // shape is a circle.
        const float t = lengthSq > 0.0f ? std::clamp(Dot(pa, ba) / lengthSq, 0.0f, 1.0f) : 0.0f;
        return Length({pa.x - ba.x * t, pa.y - ba.y * t}) - halfWidth;
    };
}

Shape Polygon(std::vector<Vec2> points) {
    return [points = std::move(points)](Vec2 p) {
        // Distance to the nearest edge, signed by the even-odd crossing rule.
        float nearestSq = 1e30f;
        bool inside = false;
        // j starts at the last point, so the first edge closes the polygon. With no points the
        // loop does not run and the distance stays huge.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2 a = points[j], b = points[i];
            const Vec2 e = Minus(b, a), w = Minus(p, a);
            // The lower bound avoids dividing by zero when two neighbouring points coincide.
            const float t = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-12f), 0.0f, 1.0f);
            const Vec2 d = {w.x - e.x * t, w.y - e.y * t};
            nearestSq = std::min(nearestSq, Dot(d, d));
            // The first test skips horizontal edges, so e.y is not zero here, and counts a corner
            // shared by two edges consistently.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y) inside = !inside;
        }
        const float distance = std::sqrt(nearestSq);
        return inside ? -distance : distance;
    };
}

Shape Star(Vec2 centre, float outer, float inner, float cornerRadius) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle =
            -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        // The corner radius is taken off here and added back by Grow, which rounds the tips: outer
        // 31 with corner radius 3 puts them at 28, then back at 31.
        const float r = (i % 2 == 0 ? outer : inner) - cornerRadius;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return Grow(Polygon(std::move(points)), cornerRadius);
}

Shape Arc(Vec2 centre, float radius, float from, float to, float halfWidth) {
    const Vec2 start = {centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)};
    const Vec2 end = {centre.x + radius * std::cos(to), centre.y + radius * std::sin(to)};
    return [=](Vec2 p) {
        const Vec2 d = Minus(p, centre);
        // atan2 returns at most pi in size, so the angle is moved into the turn that begins at
        // from. For an arc from pi to 2 * pi, straight up is -pi / 2 and becomes 3 * pi / 2, which
        // lies on the arc.
        float angle = std::atan2(d.y, d.x);
        const float twoPi = 2 * std::numbers::pi_v<float>;
        while (angle < from) angle += twoPi;
        while (angle > from + twoPi) angle -= twoPi;
        if (angle <= to) return std::abs(Length(d) - radius) - halfWidth;
        // Beyond the ends the nearest end point counts, which gives round caps.
        return std::min(Length(Minus(p, start)), Length(Minus(p, end))) - halfWidth;
    };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

// Negating the cut swaps its inside and outside: from = -3 and cut = -2 give 2, a point outside.
Shape Subtract(Shape from, Shape cut) {
    return [from = std::move(from), cut = std::move(cut)](Vec2 p) { return std::max(from(p), -cut(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape Grow(Shape shape, float by) {
    return [shape = std::move(shape), by](Vec2 p) { return shape(p) - by; };
}

// With halfWidth 5, a point 7 pixels inside the edge gives 7 - 5 = 2 and is outside the band.
Shape Outline(Shape shape, float halfWidth) {
    return [shape = std::move(shape), halfWidth](Vec2 p) { return std::abs(shape(p)) - halfWidth; };
}

// Positive angles turn clockwise on screen because y points down. The sine and cosine are computed
// once, not per sample.
Shape Rotate(Shape shape, Vec2 pivot, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return [shape = std::move(shape), pivot, c, s](Vec2 p) {
        // Sample the unrotated shape at the point turned back about the pivot.
        const Vec2 d = Minus(p, pivot);
        return shape({pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c});
    };
}

Paint Solid(Color color) {
    return [color](Vec2) { return color; };
}

// y0 and y1 must differ, since their difference is the divisor.
Paint VerticalGradient(float y0, Color top, float y1, Color bottom) {
    return [=](Vec2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Paint RadialGradient(Vec2 centre, float radius, Color inner, Color outer) {
    return
        [=](Vec2 p) { return Mix(inner, outer, std::clamp(Length(Minus(p, centre)) / radius, 0.0f, 1.0f)); };
}

void Fill(Image& image, const Shape& shape, const Paint& paint, float softness) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Vec2 p = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // A point on the edge gets 0.5. With softness 1 the fade runs from -0.5 to 0.5 pixels,
            // with 6 from -3 to 3. The softness must not be zero.
            const float coverage = std::clamp(0.5f - shape(p) / softness, 0.0f, 1.0f);
            if (coverage > 0.0f) image.Blend(x, y, paint(p), coverage);
        }
    }
}

void Fill(Image& image, const Shape& shape, Color color, float softness) {
    Fill(image, shape, Solid(color), softness);
}

}  // namespace pictures
