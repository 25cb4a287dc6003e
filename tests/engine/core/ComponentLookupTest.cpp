// Finding components by type: a final class by its own type, a family by its base, destroyed
// components never, and the searches of children and parents in their documented order.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

// Looks components up by type and checks which instance comes back, comparing addresses rather
// than only testing for a hit. The first test puts a lone final class and two final classes with a
// common base on one object, then destroys some of them to see the answers change. The second
// spreads Marker over a small tree with one inactive branch and searches it downwards and upwards.
class Marker final : public engine::Behaviour<Marker> {};
class Shape : public engine::Component {};
class Round final : public engine::Behaviour<Round, Shape> {};
class Square final : public engine::Behaviour<Square, Shape> {};

TEST(ComponentLookup, FindsFinalClassesByTypeAndFamiliesByTheirBase) {
    engine::World world;
    engine::GameObject& object = world.CreateObject("object");
    EXPECT_FALSE(object.GetComponent<Marker>());
    Square& square = object.AddComponent<Square>();
    Marker& marker = object.AddComponent<Marker>();
    Round& round = object.AddComponent<Round>();

    EXPECT_EQ(object.GetComponent<Marker>().Get(), &marker);
    EXPECT_EQ(object.GetComponent<Round>().Get(), &round);
    // Square was added before Round, so the lookup by their shared base gives the Square until it
    // is destroyed below.
    EXPECT_EQ(object.GetComponent<Shape>().Get(), &square);
    EXPECT_EQ(object.GetComponents<Shape>().size(), 2u);
    EXPECT_EQ(object.GetComponent<engine::Transform>().Get(), &object.transform());

    world.DestroyImmediate(square);
    EXPECT_EQ(object.GetComponent<Shape>().Get(), &round);
    world.DestroyImmediate(marker);
    EXPECT_FALSE(object.GetComponent<Marker>());
}

TEST(ComponentLookup, ChildrenDepthFirstInactiveOnlyWhenAskedParentsNearestFirst) {
    engine::World world;
    engine::GameObject& root = world.CreateObject("root");
    engine::GameObject& first = world.CreateObject("first", &root.transform());
    engine::GameObject& deep = world.CreateObject("deep", &first.transform());
    engine::GameObject& second = world.CreateObject("second", &root.transform());
    Marker& hidden = deep.AddComponent<Marker>();
    Marker& shown = second.AddComponent<Marker>();
    // This also takes deep, the child of first, out of the active hierarchy, so hidden is found
    // only when inactive objects are asked for.
    first.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Marker>().Get(), &shown);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true).Get(), &hidden);
    const auto all = root.GetComponentsInChildren<Marker>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Get(), &hidden);
    EXPECT_EQ(all[1].Get(), &shown);
    const auto active = root.GetComponentsInChildren<Marker>();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].Get(), &shown);

    Marker& onRoot = root.AddComponent<Marker>();
    // The search starts at deep itself, so hidden wins over the Marker on root; once it is gone,
    // the search passes first, which has none, and reaches root.
    EXPECT_EQ(deep.GetComponentInParent<Marker>().Get(), &hidden);
    world.DestroyImmediate(hidden);
    EXPECT_EQ(deep.GetComponentInParent<Marker>().Get(), &onRoot);
}

}  // namespace
