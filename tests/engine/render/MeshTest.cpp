// Matrices, the built-in shapes and the mesh library: the conventions every draw relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mat4.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Shapes.h"
#include "tests/support/ExpectNear.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

// These tests pin down the geometry conventions: which way the view looks, how depth maps to clip
// space, and how large the built-in shapes are and which way their triangles face. Matrices are
// checked by sending points through them, and the shapes by walking their vertices three at a
// time. One parameterised test runs over the built-in meshes it is given, while separate tests
// cover the rounded box and the library's lookup, replacement and sharing of meshes.
TEST(Mat4Test, ViewUndoesTheEyePlacementAndPerspectiveLooksAlongPlusZ) {
    const Vec3 eye{3, 4, -5};
    const Quat turn = Quat::Euler(20, -35, 5);
    const Mat4 view = Mat4::View(eye, turn);
    ExpectNear(view.MultiplyPoint(eye), {}, 1e-4f);
    // A point 7 units in front of the eye gets z = +7 in view space, so depth grows along +z and
    // not along -z as in classic GL.
    ExpectNear(view.MultiplyPoint(eye + turn * Vec3{0, 0, 7}), {0, 0, 7}, 1e-4f);
    // The eye's own placement matrix is the inverse of the view, so applying one after the other
    // must give the point back.
    ExpectNear((Mat4::TRS(eye, turn, Vec3::One()) * view).MultiplyPoint({1, 2, 3}), {1, 2, 3}, 1e-4f);

    const Mat4 proj = Mat4::Perspective(60, 0.5f, 0.3f, 100);
    // After the divide by w, the near plane lands on -1 and the far plane on 1, the clip range GL
    // uses by default.
    ExpectNear(proj.MultiplyPoint({0, 0, 0.3f}), {0, 0, -1}, 1e-4f);
    ExpectNear(proj.MultiplyPoint({0, 0, 100}), {0, 0, 1}, 1e-4f);
    // Right and up stay right and up on screen.
    EXPECT_GT(proj.MultiplyPoint({1, 0, 10}).x, 0);
    EXPECT_GT(proj.MultiplyPoint({0, 1, 10}).y, 0);
    const Mat4 inv = (proj * view).Inverse();
    ExpectNear((inv * (proj * view)).MultiplyPoint({0.3f, -2, 9}), {0.3f, -2, 9}, 1e-3f);
}

struct ShapeCase {
    std::string_view name;
    Vec3 min, max;
};

class BuiltInShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BuiltInShapeTest, HasItsConventionalSizeAndFacesOutward) {
    const ShapeCase& c = GetParam();
    const auto mesh = MeshLibrary::Find(c.name);
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->TriangleCount(), 0);
    // Vertices are stored as a plain list of triangles, three to each, with no sharing between
    // neighbours. The loop below relies on this when it reads i + 1 and i + 2.
    ASSERT_EQ(mesh->vertices.size() % 3, 0u);
    ExpectNear(mesh->boundsMin, c.min, 0.02f);
    ExpectNear(mesh->boundsMax, c.max, 0.02f);
    for (size_t i = 0; i < mesh->vertices.size(); i += 3) {
        const Vec3 a = mesh->vertices[i].position, b = mesh->vertices[i + 1].position,
                   d = mesh->vertices[i + 2].position;
        const Vec3 n = mesh->vertices[i].normal;
        EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
        // Flat: the three corners share the face normal, and the winding agrees with it.
        EXPECT_EQ(mesh->vertices[i + 1].normal, n);
        // The cross product of two edges points to the side from which the corners run in the
        // mesh's winding order. If it opposed the normal, back-face culling and lighting would
        // disagree.
        EXPECT_GT(Dot(Cross(b - a, d - a), n), 0.0f);
        // Outward for the closed shapes, up for the plane.
        const Vec3 centroid = (a + b + d) / 3.0f;
        // The closed shapes are centred on the origin, so a face points outward when its normal
        // agrees with the direction to its centroid. The plane lies in y = 0, where that product
        // is zero, so its normal is checked against up.
        EXPECT_GT(c.name == meshes::kPlane ? n.y : Dot(centroid, n), 0.0f) << c.name << " triangle " << i / 3;
    }
    float farthest = 0;
    for (const MeshVertex& v : mesh->vertices) farthest = std::max(farthest, v.position.Length());
    EXPECT_FLOAT_EQ(mesh->radius, farthest) << "the culling sphere holds every vertex, tightly";
}

// The last argument builds each test's name from the mesh name, so these names must be unique and
// made of letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Meshes, BuiltInShapeTest,
    ::testing::Values(ShapeCase{meshes::kBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{meshes::kSphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{meshes::kCapsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{meshes::kCylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{meshes::kPlane, {-5, 0, -5}, {5, 0, 5}},
                      ShapeCase{meshes::kPlatformTile, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

TEST(ShapesTest, RoundedBoxKeepsFlatFacesAndRoundsOnlyTheEdges) {
    const MeshData sharp = shapes::RoundedBox({2, 1, 3}, 0, 3);
    // Radius 0 leaves a plain box: six faces of two triangles each.
    EXPECT_EQ(sharp.TriangleCount(), 12);
    const MeshData round = shapes::RoundedBox({2, 1, 3}, 0.2f, 3);
    int topFaceTriangles = 0;
    for (size_t i = 0; i < round.vertices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = round.vertices[i + k].position;
            EXPECT_LE(std::abs(p.x), 1.0f + 1e-4f);
            EXPECT_LE(std::abs(p.y), 0.5f + 1e-4f);
            EXPECT_LE(std::abs(p.z), 1.5f + 1e-4f);
        }
        // Only triangles facing almost exactly up pass this threshold; the facets of the rounded
        // edges are tilted and fall below it.
        if (round.vertices[i].normal.y > 0.9999f) ++topFaceTriangles;
    }
    EXPECT_EQ(topFaceTriangles, 2) << "the flat top is one quad";
    // Corners are cut: no vertex sits at the sharp corner.
    for (const MeshVertex& v : round.vertices) EXPECT_GT((v.position - Vec3{1, 0.5f, 1.5f}).Length(), 0.05f);
}

TEST(MeshLibraryTest, FindsBuiltInsAndRegisteredMeshesAndSharesCapsuleProportions) {
    EXPECT_EQ(MeshLibrary::Find("NoSuchMesh"), nullptr);
    MeshLibrary::Register(
        "Wedge", MeshData::FromConvexTriangles(
                     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0.2f, 0.2f, 0.2f}));
    const auto wedge = MeshLibrary::Find("Wedge");
    ASSERT_TRUE(wedge);
    EXPECT_EQ(wedge->TriangleCount(), 2);
    MeshLibrary::Register("Wedge", shapes::Box());
    // wedge still refers to the mesh found before the replacement, so the two ids can be compared.
    EXPECT_NE(MeshLibrary::Find("Wedge")->id, wedge->id) << "a replaced mesh is a new mesh for the GPU cache";

    // Radius 0.5 and height 2 are the built-in capsule's proportions.
    EXPECT_EQ(MeshLibrary::CapsuleFor(0.25f, 1.0f), std::string(meshes::kCapsule));
    // Height over diameter is 0.6 / 0.4 = 1.5. The next request has 0.62 / 0.42 = 1.48 and shares
    // this mesh, while 0.9 / 0.2 = 4.5 is too far off.
    const std::string stocky = MeshLibrary::CapsuleFor(0.2f, 0.6f);
    EXPECT_EQ(MeshLibrary::CapsuleFor(0.21f, 0.62f), stocky) << "close proportions share one mesh";
    EXPECT_NE(MeshLibrary::CapsuleFor(0.1f, 0.9f), stocky);
    const auto mesh = MeshLibrary::Find(stocky);
    ASSERT_TRUE(mesh);
    // The shared mesh is built with a diameter of 1, so its height equals the ratio 1.5, and an
    // instance's scale brings it to the real size.
    EXPECT_NEAR(mesh->boundsMax.y - mesh->boundsMin.y, 1.5f, 0.01f) << "height in diameters";
    EXPECT_NEAR(mesh->boundsMax.x - mesh->boundsMin.x, 1.0f, 0.01f);
}

}  // namespace
}  // namespace engine
