// The transform change clock: a reader that keeps the tick of its last look learns of every change of
// the transform or of any ancestor since, and of nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"

namespace {

struct Hierarchy {
    engine::World world;
    engine::Transform& root = world.CreateObject("Root").transform();
    engine::Transform& middle = world.CreateObject("Middle", &root).transform();
    engine::Transform& leaf = world.CreateObject("Leaf", &middle).transform();
    engine::Transform& sibling = world.CreateObject("Sibling", &root).transform();
    engine::Transform& stranger = world.CreateObject("Stranger").transform();
};

struct Change {
    std::string name;
    std::function<void(Hierarchy&)> apply;
    bool leafMayHaveMoved;
};

TEST(TransformChange, EveryChangeOnTheWayToTheRootAndNothingElseIsSeen) {
    const Change changes[] = {
        {"leaf local position",
         [](Hierarchy& h) {
             h.leaf.SetLocalPosition({1, 0, 0});
         },
         true},
        {"leaf local rotation",
         [](Hierarchy& h) {
             h.leaf.SetLocalEulerAngles({0, 30, 0});
         },
         true},
        {"leaf local scale",
         [](Hierarchy& h) {
             h.leaf.SetLocalScale({2, 2, 2});
         },
         true},
        {"leaf world position",
         [](Hierarchy& h) {
             h.leaf.SetPosition({0, 3, 0});
         },
         true},
        {"leaf world rotation",
         [](Hierarchy& h) {
             h.leaf.SetRotation(engine::Quat::Euler({10, 0, 0}));
         },
         true},
        {"leaf looks at a point",
         [](Hierarchy& h) {
             h.leaf.LookAt({5, 0, 5});
         },
         true},
        {"parent moved",
         [](Hierarchy& h) {
             h.middle.SetLocalPosition({0, 1, 0});
         },
         true},
        {"root turned",
         [](Hierarchy& h) {
             h.root.Rotate({0, 90, 0});
         },
         true},
        {"leaf reparented", [](Hierarchy& h) { h.leaf.SetParent(&h.sibling, false); }, true},
        {"sibling moved",
         [](Hierarchy& h) {
             h.sibling.SetLocalPosition({4, 0, 0});
         },
         false},
        {"unrelated object moved",
         [](Hierarchy& h) {
             h.stranger.SetPosition({9, 9, 9});
         },
         false},
        {"only read", [](Hierarchy& h) { (void)h.leaf.position(); }, false},
    };
    for (const Change& change : changes) {
        Hierarchy h;
        const uint64_t looked = engine::Transform::ChangeClock();
        EXPECT_FALSE(h.leaf.ChangedSince(looked)) << change.name;
        change.apply(h);
        EXPECT_EQ(h.leaf.ChangedSince(looked), change.leafMayHaveMoved) << change.name;
    }
}

TEST(TransformChange, NewAndCopiedTransformsCountAsChanged) {
    engine::World world;
    const uint64_t looked = engine::Transform::ChangeClock();
    engine::GameObject& made = world.CreateObject("Made");
    EXPECT_TRUE(made.transform().ChangedSince(looked));
    const uint64_t later = engine::Transform::ChangeClock();
    EXPECT_TRUE(world.Instantiate(made).transform().ChangedSince(later));
}

}  // namespace
