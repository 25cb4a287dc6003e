// Builders of the built-in low-poly shapes, centred on the local origin. Defaults follow the usual
// conventions of game engines so that scene content sized for them fits: a 1-unit box and sphere, a
// capsule and a cylinder 2 units tall with radius 0.5 along y, a 10 × 10 plane facing up.
#pragma once

#include "engine/render/MeshData.h"

namespace engine::shapes {

MeshData Box(Vec3 size = {1, 1, 1});
// Facing +y in the xz plane.
MeshData Plane(Vec2 size = {10, 10});
// A subdivided icosahedron: 20 × 4^subdivisions faces.
MeshData Sphere(float radius = 0.5f, int subdivisions = 1);
// Along y; `height` includes both caps (as a collider's height does).
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 2);
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
// A box whose edges and corners are rounded with `radius` in `segments` facets each.
MeshData RoundedBox(Vec3 size, float radius, int segments = 2);

}  // namespace engine::shapes
