/*
 * Turns loose triangle corners into flat-shaded vertices wound to face a chosen way. Both
 * factories give the shared Build their own outward direction, then call Finish, which needs the
 * vertices in place to measure them.
 */
#include "engine/render/MeshData.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextMeshId{1};

template <class Outward>
MeshData Build(const std::vector<Vec3>& corners, Outward outward) {
    MeshData mesh;
    mesh.vertices.reserve(corners.size());
    // One or two leftover corners at the end are ignored.
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        Vec3 a = corners[i], b = corners[i + 1], c = corners[i + 2];
        Vec3 n = Cross(b - a, c - a);
        // The cross product is twice the area long, so triangles under about 5e-8 are dropped
        // before normalizing.
        if (n.SqrLength() < 1e-14f) continue;
        // Swapping two corners reverses the winding, so the normal flips with it.
        if (Dot(n, outward(a, b, c)) < 0) {
            std::swap(b, c);
            n = -n;
        }
        n = n.Normalized();
        mesh.vertices.push_back({a, n});
        mesh.vertices.push_back({b, n});
        mesh.vertices.push_back({c, n});
    }
    return mesh;
}
}  // namespace

MeshData MeshData::FromConvexTriangles(const std::vector<Vec3>& corners, Vec3 center) {
    MeshData mesh = Build(corners, [center](Vec3 a, Vec3 b, Vec3 c) { return (a + b + c) / 3.0f - center; });
    mesh.Finish();
    return mesh;
}

MeshData MeshData::FromFacingTriangles(const std::vector<Vec3>& corners, Vec3 up) {
    MeshData mesh = Build(corners, [up](Vec3, Vec3, Vec3) { return up; });
    mesh.Finish();
    return mesh;
}

void MeshData::Finish() {
    id = nextMeshId++;
    if (vertices.empty()) return;
    boundsMin = boundsMax = vertices.front().position;
    float r2 = 0;
    for (const MeshVertex& v : vertices) {
        const Vec3 p = v.position;
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y), std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y), std::max(boundsMax.z, p.z)};
        // Measured from the local origin, not from the middle of the bounds.
        r2 = std::max(r2, p.SqrLength());
    }
    radius = std::sqrt(r2);
}

}  // namespace engine
