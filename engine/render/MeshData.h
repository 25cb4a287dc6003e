// A mesh as the renderer draws it: a flat-shaded triangle list (every triangle has its own three
// vertices and its face normal, which gives the low-poly look), with bounds for culling. Pure data;
// the renderer uploads it once and draws any number of instances of it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    // Three per triangle, front faces wound so that cross(b - a, c - a) points along the normal.
    std::vector<MeshVertex> vertices;
    Vec3 boundsMin, boundsMax;
    // Bounding sphere about the local origin: every vertex lies within this distance of it.
    float radius = 0;
    // Distinct for every mesh made, so a GPU cache can tell re-registered meshes apart.
    uint64_t id = 0;

    int TriangleCount() const { return static_cast<int>(vertices.size() / 3); }

    // Makes a mesh from a triangle soup of a convex shape around `center`: each triangle is wound to
    // face away from the center and given its face normal; degenerate triangles are dropped.
    static MeshData FromConvexTriangles(const std::vector<Vec3>& corners, Vec3 center = {});
    // As above, but every triangle is wound to face `up` (for flat pieces such as a plane).
    static MeshData FromFacingTriangles(const std::vector<Vec3>& corners, Vec3 up);

private:
    void Finish();
};

}  // namespace engine
