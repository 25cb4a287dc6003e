/*
 * Each builder fills a flat list of points, three per triangle with no sharing between triangles,
 * and hands it to a MeshData factory. Corner order is not kept consistent between opposite faces,
 * so the closed shapes go through the convex factory, while the flat plane passes its facing
 * direction. Capsule and Cylinder sweep rings around y, Sphere splits an icosahedron, and
 * RoundedBox bends a grid on six sides. All of them work from the origin outwards and keep no
 * state between calls.
 */
#include "engine/render/Shapes.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace engine::shapes {
namespace {

// Splits the quad along the a-c diagonal, so the corners must follow the outline in turn; a
// crossed order would make the two triangles overlap.
void Quad(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Points of a ring of radius r at height y.
Vec3 Ring(float r, float y, int i, int segments) {
    // With i equal to segments the angle is a full turn, which lands on the first point again up
    // to rounding, so callers can pass s + 1 without wrapping. With 12 segments, i = 3 gives a
    // quarter turn: (0, y, r).
    const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {r * std::cos(angle), y, r * std::sin(angle)};
}

}  // namespace

MeshData Box(Vec3 size) {
    return RoundedBox(size, 0.0f, 0);
}

MeshData Plane(Vec2 size) {
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    std::vector<Vec3> t;
    Quad(t, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z});
    // A flat sheet has no inside to tell its front from its back, so the facing direction is given
    // explicitly.
    return MeshData::FromFacingTriangles(t, Vec3::Up());
}

MeshData Sphere(float radius, int subdivisions) {
    // The golden ratio, about 1.618: with it, the twelve points below are the corners of a regular
    // icosahedron.
    const float p = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> v = {{-1, p, 0},  {1, p, 0},  {-1, -p, 0}, {1, -p, 0}, {0, -1, p},  {0, 1, p},
                           {0, -1, -p}, {0, 1, -p}, {p, 0, -1},  {p, 0, 1},  {-p, 0, -1}, {-p, 0, 1}};
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Points stay at unit length through all the splitting; the radius is applied only when the
    // triangles are written out.
    for (Vec3& q : v) q = q.Normalized();
    for (int s = 0; s < subdivisions; ++s) {
        // Two faces share each edge, so its midpoint is looked up by the ordered pair of ends and
        // created once. Indices stay valid between levels because points are only appended, but
        // each level has new edges and starts a new map.
        std::map<std::pair<int, int>, int> midpoints;
        auto mid = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            if (auto it = midpoints.find(key); it != midpoints.end()) return it->second;
            v.push_back(((v[a] + v[b]) * 0.5f).Normalized());
            return midpoints[key] = static_cast<int>(v.size()) - 1;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& f : faces) {
            const int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            // Three corner triangles and the middle one replace each face, in the same turning
            // direction: one subdivision takes 20 faces to 80.
            next.insert(next.end(), {{f[0], ab, ca}, {f[1], bc, ab}, {f[2], ca, bc}, {ab, bc, ca}});
        }
        faces = std::move(next);
    }
    std::vector<Vec3> t;
    for (const auto& f : faces)
        for (int i : f) t.push_back(v[i] * radius);
    return MeshData::FromConvexTriangles(t);
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below two
    // radii gives 0, leaving a sphere of the full radius that is taller than requested.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    // Rings from the bottom pole to the top pole: cap rings, then the straight part.
    std::vector<std::pair<float, float>> rings;  // (radius, y)
    // Starts at 1 because step 0 is the pole itself, added later as a single point. With capRings
    // 2 and radius 0.5 the angles are -45 and 0 degrees, so the last ring has the full radius at y
    // = -half. The upper loop mirrors this and stops before its pole.
    for (int i = 1; i <= capRings; ++i) {
        const float a = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        rings.emplace_back(radius * std::cos(a), -half + radius * std::sin(a));
    }
    for (int i = 0; i < capRings; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        rings.emplace_back(radius * std::cos(a), half + radius * std::sin(a));
    }
    std::vector<Vec3> t;
    const Vec3 bottom{0, -half - radius, 0}, top{0, half + radius, 0};
    for (int s = 0; s < segments; ++s) {
        // Needs capRings of at least 1, since front() and back() require a ring.
        const auto& [r0, y0] = rings.front();
        t.insert(t.end(), {bottom, Ring(r0, y0, s, segments), Ring(r0, y0, s + 1, segments)});
        // Joins each ring to the next; the middle pair, one ring from each cap, forms the straight
        // side.
        for (size_t k = 0; k + 1 < rings.size(); ++k) {
            const auto& [ra, ya] = rings[k];
            const auto& [rb, yb] = rings[k + 1];
            Quad(t, Ring(ra, ya, s, segments), Ring(ra, ya, s + 1, segments), Ring(rb, yb, s + 1, segments),
                 Ring(rb, yb, s, segments));
        }
        const auto& [r1, y1] = rings.back();
        t.insert(t.end(), {top, Ring(r1, y1, s, segments), Ring(r1, y1, s + 1, segments)});
    }
    return MeshData::FromConvexTriangles(t);
}

MeshData Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    std::vector<Vec3> t;
    for (int s = 0; s < segments; ++s) {
        const Vec3 a0 = Ring(radius, -h, s, segments), a1 = Ring(radius, -h, s + 1, segments);
        const Vec3 b0 = Ring(radius, h, s, segments), b1 = Ring(radius, h, s + 1, segments);
        Quad(t, a0, a1, b1, b0);
        // One wedge of each cap, fanned from its centre. Both use the same turning order although
        // they face opposite ways. With the side quad this makes four triangles per segment, 64
        // for 16 segments.
        t.insert(t.end(), {Vec3{0, -h, 0}, a0, a1, Vec3{0, h, 0}, b0, b1});
    }
    return MeshData::FromConvexTriangles(t);
}

MeshData RoundedBox(Vec3 size, float radius, int segments) {
    const Vec3 half = size * 0.5f;
    // A radius above the smallest half size would make `inner` negative and reverse the clamp
    // bounds in `project`. A 4 x 2 x 1 box therefore allows at most 0.5.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    if (radius <= 0.0f) segments = 0;
    const Vec3 inner = half - Vec3{radius, radius, radius};
    // Grid coordinates along one axis: the corner band is split into `segments` steps; the flat middle
    // is a single step.
    auto coords = [&](float h) {
        // For h = 1, radius 0.25 and two segments the values are -1, -0.875, -0.75, 0.75, 0.875,
        // 1.
        std::vector<float> c;
        const float in = h - radius;
        for (int i = 0; i <= segments; ++i)
            c.push_back(-h + radius * static_cast<float>(i) / std::max(segments, 1));
        if (segments == 0) c = {-h};
        for (int i = 0; i <= segments; ++i)
            c.push_back(in + radius * static_cast<float>(i) / std::max(segments, 1));
        if (segments == 0) c.push_back(h);
        return c;
    };
    const std::array<std::vector<float>, 3> axisCoords = {coords(half.x), coords(half.y), coords(half.z)};
    // Finds the nearest point of the inner box and steps `radius` away from it. With half size 1
    // and radius 0.25, the corner (1, 1, 1) moves to about 0.894 on each axis, while points over
    // the flat middle stay where they are.
    auto project = [&](Vec3 v) {
        const Vec3 c{std::clamp(v.x, -inner.x, inner.x), std::clamp(v.y, -inner.y, inner.y),
                     std::clamp(v.z, -inner.z, inner.z)};
        const Vec3 d = v - c;
        // With no radius the point lies on the inner box and has no direction to normalise, so it
        // is kept.
        return d.SqrLength() > 1e-12f ? c + d.Normalized() * radius : v;
    };
    std::vector<Vec3> t;
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order: for y (1) they are z (2) and x (0).
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        const float h[3] = {half.x, half.y, half.z};
        for (const float sign : {-1.0f, 1.0f}) {
            const auto& cu = axisCoords[u];
            const auto& cw = axisCoords[w];
            auto point = [&](size_t i, size_t j) {
                float p[3];
                p[axis] = sign * h[axis];
                p[u] = cu[i];
                p[w] = cw[j];
                return project({p[0], p[1], p[2]});
            };
            // Neighbouring sides take their border coordinates from the same lists and the same
            // projection, so their edges meet.
            for (size_t i = 0; i + 1 < cu.size(); ++i)
                for (size_t j = 0; j + 1 < cw.size(); ++j)
                    Quad(t, point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1));
        }
    }
    return MeshData::FromConvexTriangles(t);
}

}  // namespace engine::shapes
