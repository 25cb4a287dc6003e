// Copying a template: the whole tree, field values, remapped inner references, kept outer ones.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::World;

// Copies object trees with World::Instantiate and compares copy and source, then checks handles to
// destroyed objects, reparenting, lookup by name and axis directions. Holder has a field of each
// kind that copying treats differently: a plain value, single handles and a list of handles. Its
// awakes counter is an ordinary field too, so a copy starts from the source's count and adds one
// when it wakes. Each test builds its own World and shares no objects with the others.
class Holder : public engine::Behaviour<Holder> {
public:
    int value = 0;
    Ref<GameObject> inner;
    Ref<Holder> outer;
    std::vector<Ref<engine::Transform>> list;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST(TemplateCopy, CopiesTreeFieldsAndRemapsInnerReferences) {
    World world;
    GameObject& outside = world.CreateObject("outside");
    Holder& outsideHolder = outside.AddComponent<Holder>();

    GameObject& tmpl = world.CreateObject("template");
    GameObject& arm = world.CreateObject("arm", &tmpl.transform());
    arm.transform().SetLocalPosition({1, 2, 3});
    arm.SetTag("Limb");
    arm.SetLayer(7);
    Holder& h = tmpl.AddComponent<Holder>();
    h.value = 42;
    h.inner = Ref<GameObject>(arm);
    h.outer = Ref<Holder>(outsideHolder);
    // One target inside the copied tree and one outside it: the first must be redirected to the
    // copy's arm, the second must stay as it is.
    h.list = {Ref<engine::Transform>(arm.transform()), Ref<engine::Transform>(outside.transform())};

    // Given a component, Instantiate copies the whole object it sits on, children included, and
    // returns the matching component of the copy.
    Holder& copy = world.Instantiate(h);
    GameObject& copyRoot = copy.gameObject();
    ASSERT_NE(&copyRoot, &tmpl);
    EXPECT_EQ(copy.value, 42);
    ASSERT_EQ(copyRoot.transform().childCount(), 1);
    GameObject& copyArm = copyRoot.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copy.inner.Get(), &copyArm);
    EXPECT_EQ(copy.outer.Get(), &outsideHolder);
    EXPECT_EQ(copy.list[0].Get(), &copyArm.transform());
    EXPECT_EQ(copy.list[1].Get(), &outside.transform());
    EXPECT_EQ(copyArm.tag(), "Limb");
    EXPECT_EQ(copyArm.layer(), 7);
    EXPECT_EQ(copyArm.transform().localPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(copy.awakes, h.awakes + 1);  // copied in its current state, then woken once
    // The template keeps its own references.
    EXPECT_EQ(h.inner.Get(), &arm);
}

TEST(TemplateCopy, InactiveTemplateGivesInactiveCopyThatWakesOnFirstActivation) {
    World world;
    GameObject& tmpl = world.CreateObject("bot");
    tmpl.AddComponent<Holder>();
    tmpl.SetActive(false);
    GameObject& copy = world.Instantiate(tmpl);
    EXPECT_FALSE(copy.activeSelf());
    Ref<Holder> holder = copy.GetComponent<Holder>();
    // Compared as a difference, because the template was active when Holder was added and its
    // count is copied along.
    const int before = holder->awakes;
    EXPECT_EQ(before, tmpl.GetComponent<Holder>()->awakes);
    copy.SetActive(true);
    EXPECT_EQ(holder->awakes, before + 1);
}

TEST(Handles, DestroyedTargetsReadAsAbsentAndRaiseOnUse) {
    World world;
    GameObject& go = world.CreateObject("doomed");
    Ref<Holder> holder(go.AddComponent<Holder>());
    Ref<GameObject> object(go);
    world.Destroy(go);
    EXPECT_TRUE(object);  // end-of-frame destroy
    // Destruction takes effect within this frame; until then the handles still read as present.
    world.Frame(1.0f / 60);
    EXPECT_FALSE(object);
    EXPECT_FALSE(holder);
    EXPECT_TRUE(holder == nullptr);
    EXPECT_THROW(holder->value = 1, engine::MissingReferenceError);
}

TEST(Hierarchy, ReparentKeepsOrResetsWorldPlacementAndFindsByPath) {
    World world;
    GameObject& a = world.CreateObject("a");
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetRotation(engine::Quat::Euler(0, 90, 0));
    GameObject& b = world.CreateObject("b");
    b.transform().SetPosition({10, 0, 5});

    b.transform().SetParent(&a.transform(), true);
    EXPECT_NEAR(engine::Distance(b.transform().position(), {10, 0, 5}), 0, 1e-4);
    EXPECT_NEAR(b.transform().localPosition().x, -5, 1e-4);  // a's +x axis points along world -z

    GameObject& c = world.CreateObject("c");
    c.transform().SetLocalPosition({0, 1, 0});
    // With false the local position is kept, so c moves in the world along with its new parent.
    c.transform().SetParent(&b.transform(), false);
    EXPECT_EQ(c.transform().localPosition(), (engine::Vec3{0, 1, 0}));
    EXPECT_EQ(world.Find("a/b/c"), &c);
    // A bare name is found at any depth, while a path starts from the root.
    EXPECT_EQ(world.Find("c"), &c);
    b.SetActive(false);
    // c itself was never switched off; an inactive parent is enough to hide it from Find.
    EXPECT_EQ(world.Find("c"), nullptr);
    // b and c are inactive now, so the match can only be a's own transform: the search includes
    // the object it starts from.
    EXPECT_TRUE(a.GetComponentInChildren<engine::Transform>(false));
}

TEST(Transforms, LookAtAndAxes) {
    World world;
    auto& t = world.CreateObject("eye").transform();
    t.SetPosition({0, 0, 0});
    t.LookAt({5, 0, 0});
    EXPECT_NEAR(engine::Distance(t.forward(), {1, 0, 0}), 0, 1e-5);
    EXPECT_NEAR(engine::Distance(t.up(), {0, 1, 0}), 0, 1e-5);
    EXPECT_NEAR(engine::Distance(t.right(), {0, 0, -1}), 0, 1e-5);
    // The angles stay well away from a 90 degree pitch, where several Euler triples describe one
    // rotation and the round trip could return another.
    const engine::Vec3 euler = engine::Quat::Euler(10, 20, 30).EulerAngles();
    EXPECT_NEAR(euler.x, 10, 1e-3);
    EXPECT_NEAR(euler.y, 20, 1e-3);
    EXPECT_NEAR(euler.z, 30, 1e-3);
}

}  // namespace
