// The rig built from data: the bone hierarchy with its shapes, and skins that differ by colours,
// proportions and accessories alone.
#include "AnimFixture.h"
#include "engine/anim/BoneShape.h"

using namespace anim_test;
using engine::Vec3;

namespace {

TEST(HumanoidRigTest, BuildsTheBoneHierarchyWithItsShapes) {
    engine::World world;
    // The model stands away from the origin in x and z, so the position checks below tell world
    // space from local space, while y = 0 lets heights be read straight from the ground.
    engine::GameObject& model = Model(world, "Model", {2, 0, 3});
    const auto& rig = *model.GetComponent<engine::HumanoidRig>();
    const engine::RigDescription& d = *Shipped().rig;
    // Must stop the test on a mismatch, because the loop uses the rig's bone count to index the
    // description's list.
    ASSERT_EQ(rig.boneCount(), static_cast<int>(d.bones.size()));
    for (int i = 0; i < rig.boneCount(); ++i) {
        const engine::BoneDef& def = d.bones[static_cast<size_t>(i)];
        const engine::Transform* bone = rig.bone(i);
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(bone->name(), def.name);
        // A negative parent index marks a root bone, which hangs from the model's own transform;
        // other indices point into the same bone list.
        const engine::Transform* expectedParent =
            def.parent < 0 ? &model.transform() : rig.bone(def.parent);
        EXPECT_EQ(bone->parent(), expectedParent) << def.name;
        // Checks both directions: a bone defined without a shape must not carry a BoneShape
        // either.
        EXPECT_EQ(bool(bone->gameObject().GetComponent<engine::BoneShape>()), def.shape.has_value())
            << def.name;
    }
    // Standing on its feet at the model's origin, head up.
    const Vec3 feet = rig.bone("LeftFoot")->position();
    EXPECT_NEAR(feet.y, 0.06f, 1e-4f);
    EXPECT_GT(rig.bone("Head")->position().y, 1.2f);
    EXPECT_LT(rig.bone("LeftHand")->position().x, 2.0f);  // left is −x
    auto head = rig.bone("Head")->gameObject().GetComponent<engine::BoneShape>();
    EXPECT_EQ(head->shape, engine::BoneShape::Kind::Sphere);
    EXPECT_EQ(head->color, d.palette.at("skin"));
    Vec3 lo, hi;
    rig.WorldBounds(lo, hi);
    // The bounds take in more than bone positions: they reach down to 0 although the foot bone
    // sits at 0.06.
    EXPECT_NEAR(lo.y, 0.0f, 0.01f);
    EXPECT_NEAR(hi.y, 1.64f, 0.01f);
    EXPECT_NEAR(rig.WorldBoundsCenter().x, 2.0f, 0.01f);
}

TEST(HumanoidRigTest, LooksChangeColoursProportionsAndAccessories) {
    const engine::RigDescription& d = *Shipped().rig;
    const auto look = engine::RigLook::Parse(std::string_view(R"({
        "palette": {"top": "#ff0000"},
        "proportions": {"head": 1.5, "legs": 1.2, "width": 1.1},
        "accessories": [{"name": "Cap", "bone": "Head", "shape": "box", "size": [0.3, 0.08, 0.3],
                         "center": [0, 0.3, 0], "color": "#00ff00"}]})"),
                                             "look", d);
    ASSERT_TRUE(look.ok()) << look.error();
    engine::World world;
    engine::GameObject& plain = Model(world, "Plain");
    engine::GameObject& dressed = Model(world, "Dressed", {}, look.value());
    const auto& a = *plain.GetComponent<engine::HumanoidRig>();
    const auto& b = *dressed.GetComponent<engine::HumanoidRig>();
    auto shape = [](const engine::HumanoidRig& rig, const char* bone) {
        return rig.bone(bone)->gameObject().GetComponent<engine::BoneShape>();
    };
    // "#ff0000" gives no alpha and parses as opaque red. The hips keep the plain model's colour,
    // so an override touches just the bones using that palette entry.
    EXPECT_EQ(shape(b, "Chest")->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(shape(b, "Hips")->color, shape(a, "Hips")->color);
    EXPECT_NEAR(shape(b, "Head")->size.x, shape(a, "Head")->size.x * 1.5f, 1e-5f);
    // Bone 0 rises by the same 1.2 as the legs; otherwise the longer legs would push the feet
    // below the ground.
    EXPECT_NEAR(b.restPosition(0).y, a.restPosition(0).y * 1.2f, 1e-5f);
    EXPECT_NEAR(b.bone("LeftUpperArm")->localPosition().x, a.bone("LeftUpperArm")->localPosition().x * 1.1f,
                1e-5f);
    // Longer legs, still on the ground.
    EXPECT_NEAR(b.bone("LeftFoot")->position().y, a.bone("LeftFoot")->position().y * 1.2f, 0.02f);
    const engine::Transform* cap = b.bone("Head")->Find("Cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->gameObject().GetComponent<engine::BoneShape>()->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(a.bone("Head")->Find("Cap"), nullptr);

    // Building again replaces the bones.
    const size_t objects = world.ObjectCount();
    // Build is called without a look here, so the rig returns to the plain description and loses
    // its accessory.
    dressed.GetComponent<engine::HumanoidRig>()->Build(Shipped().rig);
    // Counted with no frame run in between, so the old bones must be gone as soon as Build
    // returns; leftovers would raise the count.
    EXPECT_EQ(world.ObjectCount(), objects - 1);  // the cap is gone
    EXPECT_EQ(dressed.transform().childCount(), 1);
}

}  // namespace
