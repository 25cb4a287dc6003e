// Gathering a frame on the CPU: one instance list per mesh, culling by view and by layer, hidden and
// disabled renderers left out; and the shadow box covering what the camera sees up to the distance.
#include <gtest/gtest.h>

#include "engine/anim/BoneShape.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShadowFit.h"

namespace engine {
namespace {

// These tests build a draw list from a small world without any GL and look at the batches that
// come out. The fixture adds mesh renderers, builds the list for a fixed camera and counts the
// instances under a given mesh. The list is a snapshot, so a change to the world is seen only
// after another build. The shadow tests at the end use no world: they fit a light box to a camera
// view and check what it covers and how it moves.
class DrawListTest : public ::testing::Test {
protected:
    MeshRenderer& Add(std::string_view mesh, Vec3 position, int layer = 0) {
        GameObject& go = world_.CreateObject("Thing");
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go.AddComponent<MeshRenderer>(std::string(mesh));
    }
    // A camera at the origin looking along +z.
    void Build(uint32_t mask = 0xffffffffu) {
        // At depth 10 this view reaches 10 * tan(30°) = 5.77 up and 5.77 * 0.5625 = 3.25 to the
        // side. Positions in the tests are chosen against these limits and the near and far planes
        // at 0.3 and 100.
        const Mat4 vp = Mat4::Perspective(60, 0.5625f, 0.3f, 100) * Mat4::View({}, {});
        list_.Build(world_, vp, {}, mask, nullptr);
    }
    // Batches refer to their mesh by address, so the name is looked up first and the pointers
    // compared. A mesh that got no batch counts as zero.
    size_t Instances(std::string_view mesh) const {
        const auto data = MeshLibrary::Find(mesh);
        for (const MeshBatch& b : list_.meshBatches())
            if (b.mesh == data.get()) return b.instances.size();
        return 0;
    }
    World world_;
    DrawList list_;
};

TEST_F(DrawListTest, GroupsRenderersByMeshAndCullsWhatTheCameraCannotSee) {
    // The centres run from x = -2 to 2, well inside the 3.25 that is visible at this depth, so all
    // five boxes must survive culling.
    for (int i = 0; i < 5; ++i) Add(meshes::kBox, {static_cast<float>(i) - 2, 0, 10});
    Add(meshes::kSphere, {0, 0, 10});
    Add(meshes::kSphere, {0, 0, -10});    // behind
    Add(meshes::kSphere, {0, 0, 200});    // beyond the far plane
    Add(meshes::kSphere, {60, 0, 10});    // far to the side
    Add(meshes::kCapsule, {0, 0, 0.2f});  // straddles the near plane: still drawn
    Build();
    EXPECT_EQ(Instances(meshes::kBox), 5u);
    EXPECT_EQ(Instances(meshes::kSphere), 1u);
    EXPECT_EQ(Instances(meshes::kCapsule), 1u);
    // Five boxes, one sphere and one capsule. The total also catches an instance that ended up
    // under some other mesh.
    EXPECT_EQ(list_.MeshInstanceCount(), 7);
}

TEST_F(DrawListTest, LeavesOutHiddenObjectsDisabledRenderersUnknownMeshesAndOtherLayers) {
    Log::SetEcho(false);
    MeshRenderer& hidden = Add(meshes::kBox, {0, 0, 10});
    MeshRenderer& disabled = Add(meshes::kBox, {0, 0, 10});
    Add(meshes::kBox, {0, 0, 10}, 5);
    Add("NoSuchMesh", {0, 0, 10});
    Add(meshes::kBox, {0, 0, 10});
    hidden.gameObject().SetActive(false);
    disabled.SetEnabled(false);
    Build();
    // Of the five objects added, the hidden one, the disabled one and the one with the unknown
    // mesh drop out. The box on layer 5 still counts, as the default mask has every bit set.
    EXPECT_EQ(Instances(meshes::kBox), 2u);
    // Clears bit 5 only, so every other layer stays visible.
    Build(~(1u << 5));
    EXPECT_EQ(Instances(meshes::kBox), 1u) << "layer 5 is not shown";
    // Destroys an object that was already left out. The count returns to two because the full mask
    // lets layer 5 in again, and the build must cope with a renderer that is gone.
    world_.DestroyImmediate(hidden.gameObject());
    Build();
    EXPECT_EQ(Instances(meshes::kBox), 2u);
}

TEST_F(DrawListTest, InstancesCarryThePlacementIncludingParentsAndTheMeshOffset) {
    GameObject& parent = world_.CreateObject("Parent");
    parent.transform().SetPosition({0, 0, 10});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world_.CreateObject("Bone", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    MeshRenderer& r = child.AddComponent<MeshRenderer>(std::string(meshes::kSphere), Color{0.1f, 0.2f, 0.3f});
    r.meshOffset = {0, 0.5f, 0};
    r.receiveShadows = false;
    Build();
    ASSERT_EQ(list_.MeshInstanceCount(), 1);
    // The rows hold a 3 by 4 matrix row by row, so entries 3, 7 and 11 are the translation and 0,
    // 5 and 10 the diagonal.
    const InstanceData& d = list_.meshBatches().front().instances.front();
    EXPECT_FLOAT_EQ(d.rows[3], 2.0f);  // x: parent scale times the child's offset
    EXPECT_FLOAT_EQ(d.rows[7], 1.0f);  // y: the mesh offset, scaled
    EXPECT_FLOAT_EQ(d.rows[11], 10.0f);
    EXPECT_FLOAT_EQ(d.rows[0], 2.0f);
    EXPECT_FLOAT_EQ(d.color[2], 0.3f);
    // The first parameter carries receiveShadows, which was switched off above.
    EXPECT_FLOAT_EQ(d.params[0], 0.0f);
}

TEST_F(DrawListTest, BoneShapesOfRigsJoinTheBatchesOfTheirMeshes) {
    GameObject& hips = world_.CreateObject("Hips");
    hips.transform().SetPosition({0, 1, 10});
    BoneShape& pelvis = hips.AddComponent<BoneShape>();
    pelvis.shape = BoneShape::Kind::Box;
    pelvis.size = {0.4f, 0.2f, 0.2f};
    GameObject& spine = world_.CreateObject("Spine", &hips.transform());
    BoneShape& torso = spine.AddComponent<BoneShape>();
    torso.shape = BoneShape::Kind::Capsule;
    torso.size = {0.3f, 0.6f, 0.3f};
    torso.center = {0, 0.3f, 0};
    torso.color = {1, 0, 0};
    GameObject& head = world_.CreateObject("Head", &spine.transform());
    BoneShape& skull = head.AddComponent<BoneShape>();
    skull.shape = BoneShape::Kind::Sphere;
    skull.size = {0.3f, 0.3f, 0.3f};
    Add(meshes::kBox, {1, 0, 10});  // a mesh renderer of the same mesh shares the batch
    GameObject& hidden = world_.CreateObject("Hidden", &hips.transform());
    hidden.AddComponent<BoneShape>();
    hidden.SetActive(false);
    Build();
    EXPECT_EQ(Instances(meshes::kBox), 2u);
    EXPECT_EQ(Instances(meshes::kSphere), 1u);
    // Pelvis, torso, skull and the separate box. The bone under the deactivated object adds
    // nothing.
    EXPECT_EQ(list_.MeshInstanceCount(), 4);
    // The capsule: a mesh of its proportions, scaled to the exact size and placed at its centre.
    const MeshData* capsule = MeshLibrary::FindCapsule(0.15f, 0.6f);
    // The capsule's batch is found by mesh address, since its mesh is picked by proportions and
    // not by a fixed name. The lookup takes a radius, hence 0.15 for a shape 0.3 wide.
    const auto batch = std::find_if(list_.meshBatches().begin(), list_.meshBatches().end(),
                                    [&](const MeshBatch& b) { return b.mesh == capsule; });
    ASSERT_NE(batch, list_.meshBatches().end());
    const InstanceData& d = batch->instances.front();
    // Scale times the mesh's own extent gives the drawn size, whatever size the shared mesh was
    // built at.
    EXPECT_NEAR(d.rows[0] * (capsule->boundsMax.x - capsule->boundsMin.x), 0.3f, 1e-4f) << "diameter";
    EXPECT_NEAR(d.rows[5] * (capsule->boundsMax.y - capsule->boundsMin.y), 0.6f, 1e-4f) << "height";
    // The hips stand at y = 1, the spine adds no offset and the shape's centre adds 0.3.
    EXPECT_NEAR(d.rows[7], 1.3f, 1e-5f);
    EXPECT_FLOAT_EQ(d.color[0], 1.0f);
}

// The cases vary the eye, the turn and the light. The second has the light straight down, parallel
// to the y axis, where a basis built with y as its up vector would collapse; the third looks
// almost straight down.
TEST(ShadowFitTest, TheLightBoxHoldsTheViewUpToTheShadowDistance) {
    struct Case {
        Vec3 eye;
        Quat turn;
        Vec3 light;
        float distance;
    };
    for (const Case c : {Case{{0, 12, -10}, Quat::Euler(45, 0, 0), {-0.35f, -0.8f, 0.45f}, 40},
                         Case{{5, 2, 5}, Quat::Euler(10, 70, 0), {0, -1, 0}, 25},
                         Case{{0, 30, 0}, Quat::Euler(89, 0, 0), {0.5f, -0.2f, 0}, 80}}) {
        const float fov = 55, aspect = 0.5625f, nearPlane = 0.3f;
        const ShadowView view = FitShadow(c.eye, c.turn, fov, aspect, nearPlane, c.distance, c.light, 2048);
        // Half the height and width of the view at depth 1. Multiplied by a depth they give the
        // corners of the view's cross-section there.
        const float ty = std::tan(fov * kDeg2Rad / 2), tx = ty * aspect;
        // The view volume and the light box are both convex, so if the eight corners are inside,
        // everything between them is too.
        for (float depth : {nearPlane, c.distance})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const Vec3 corner = c.eye + c.turn * Vec3{sx * tx * depth, sy * ty * depth, depth};
                    const Vec3 p = view.viewProjection.MultiplyPoint(corner);
                    // The small excess over 1 allows for float rounding at corners that lie right
                    // on the edge of the box.
                    EXPECT_LE(std::abs(p.x), 1.0001f);
                    EXPECT_LE(std::abs(p.y), 1.0001f);
                    EXPECT_LE(std::abs(p.z), 1.0001f);
                }
        // The box is two radii wide and is spread over 2048 texels.
        EXPECT_NEAR(view.texelSize, 2 * view.radius / 2048, 1e-6f);
    }
}

// If the map slid by fractions of a texel as the camera moves, shadow edges would shimmer.
// Snapping the box to whole texels prevents that.
TEST(ShadowFitTest, SmallCameraMovesShiftTheMapByWholeTexels) {
    const Vec3 light{-0.35f, -0.8f, 0.45f};
    const ShadowView a = FitShadow({0, 12, -10}, Quat::Euler(45, 0, 0), 55, 0.5625f, 0.3f, 40, light, 2048);
    const ShadowView b =
        FitShadow({0.013f, 12, -10.007f}, Quat::Euler(45, 0, 0), 55, 0.5625f, 0.3f, 40, light, 2048);
    // Sub-texel positions can be compared only when both maps have the same texel size, so this
    // stops the test if it fails.
    ASSERT_FLOAT_EQ(a.texelSize, b.texelSize);
    // A fixed world point lands on the same sub-texel position in both maps.
    const Vec3 p{3, 0, 4};
    const Vec3 pa = a.viewProjection.MultiplyPoint(p), pb = b.viewProjection.MultiplyPoint(p);
    const auto frac = [](float ndc) {
        // Maps -1..1 to 0..2048 texels, so 0 becomes 1024. The whole part may differ between the
        // two maps; only the fraction has to agree.
        const float texels = (ndc * 0.5f + 0.5f) * 2048;
        return texels - std::floor(texels);
    };
    EXPECT_NEAR(frac(pa.x), frac(pb.x), 2e-2f);
    EXPECT_NEAR(frac(pa.y), frac(pb.y), 2e-2f);
}

}  // namespace
}  // namespace engine
