#include "game/themes/ThemeMeshes.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshLibrary.h"

namespace game {

namespace {

using engine::Vec3;

// A ring of `sides` points at height y and radius r.
std::vector<Vec3> Ring(int sides, float radius, float y, float turn = 0) {
    std::vector<Vec3> ring;
    for (int i = 0; i < sides; ++i) {
        const float a = (static_cast<float>(i) + turn) / static_cast<float>(sides) * 2.0f * engine::kPi;
        ring.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    }
    return ring;
}

// A convex solid between two rings of equal side count (the top one may shrink to a point).
engine::MeshData Frustum(int sides, float bottomRadius, float topRadius, float turn = 0) {
    const std::vector<Vec3> bottom = Ring(sides, bottomRadius, -0.5f, turn);
    const std::vector<Vec3> top = Ring(sides, topRadius, 0.5f, turn);
    const Vec3 bottomCentre{0, -0.5f, 0}, topCentre{0, 0.5f, 0};
    std::vector<Vec3> corners;
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        corners.insert(corners.end(), {bottomCentre, bottom[i], bottom[j]});
        if (topRadius > 0) {
            corners.insert(corners.end(), {topCentre, top[j], top[i]});
            corners.insert(corners.end(), {bottom[i], top[i], top[j], bottom[i], top[j], bottom[j]});
        } else {
            corners.insert(corners.end(), {bottom[i], topCentre, bottom[j]});
        }
    }
    return engine::MeshData::FromConvexTriangles(corners);
}

engine::MeshData Prism() {
    // A roof ridge along x: triangle ends in the y-z plane.
    const Vec3 a{-0.5f, -0.5f, -0.5f}, b{-0.5f, -0.5f, 0.5f}, c{-0.5f, 0.5f, 0};
    const Vec3 d{0.5f, -0.5f, -0.5f}, e{0.5f, -0.5f, 0.5f}, f{0.5f, 0.5f, 0};
    return engine::MeshData::FromConvexTriangles({a, b, c, d, f, e, a, d, e, a, e, b, a, c, f, a, f, d, b, e, f, b, f, c});
}

}  // namespace

void RegisterThemeMeshes() {
    engine::MeshLibrary::Register(std::string(theme_meshes::kCone), Frustum(12, 0.5f, 0));
    engine::MeshLibrary::Register(std::string(theme_meshes::kFrustum), Frustum(10, 0.5f, 0.3f));
    engine::MeshLibrary::Register(std::string(theme_meshes::kPyramid), Frustum(4, 0.7071f, 0, 0.5f));
    engine::MeshLibrary::Register(std::string(theme_meshes::kPrism), Prism());
}

}  // namespace game
