// The transform change clock: a reader that keeps the tick of its last look learns of every change of
// the transform or of any ancestor since, and of nothing else. World placements read after a change
// are those of the changed hierarchy, never ones remembered from before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {

// Members are built in the order they are declared, so world has to stay first and each parent
// ahead of the object created with its address.
struct Hierarchy {
    engine::World world;
    engine::Transform& root = world.CreateObject("Root").transform();
    engine::Transform& middle = world.CreateObject("Middle", &root).transform();
    engine::Transform& leaf = world.CreateObject("Leaf", &middle).transform();
    engine::Transform& sibling = world.CreateObject("Sibling", &root).transform();
    engine::Transform& stranger = world.CreateObject("Stranger").transform();

    // Placed apart and turned, so every change shows in the leaf's world placement.
    Hierarchy() {
        root.SetLocalPosition({1, 2, 3});
        root.SetLocalEulerAngles({0, 45, 0});
        middle.SetLocalPosition({0, 1, 2});
        middle.SetLocalEulerAngles({20, 0, 0});
        middle.SetLocalScale({1, 2, 1});
        leaf.SetLocalPosition({0.5f, 0, 1});
        sibling.SetLocalPosition({-2, 0, 0});
    }
};

// The world placement derived step by step from the locals, with nothing remembered.
engine::Vec3 DerivedPosition(const engine::Transform& t) {
    // Only the last step is taken here; the parent's own TransformPoint carries the point the rest
    // of the way up.
    return t.parent() ? t.parent()->TransformPoint(t.localPosition()) : t.localPosition();
}
engine::Quat DerivedRotation(const engine::Transform& t) {
    // For the leaf this is root times middle, normalised, then times the leaf's local turn,
    // normalised again. The result is later compared exactly, so the order of the product and the
    // normalising at every level both count.
    return t.parent() ? (DerivedRotation(*t.parent()) * t.localRotation()).Normalized() : t.localRotation();
}

struct Change {
    std::string name;
    std::function<void(Hierarchy&)> apply;
    // Compared for equality with what ChangedSince says: true demands a report and false forbids
    // one.
    bool leafMayHaveMoved;
};

// Built on the first call and shared by two tests. The lambdas capture nothing and work on the
// hierarchy handed to them, so one run leaves nothing behind for the next.
const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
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
             // The leaf's own locals stay untouched from here through the root's turn, so those
             // changes can only be learnt from its ancestors.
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
             // Shares the root with the leaf but does not lie on the leaf's way up to it, so the
             // leaf must stay quiet.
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
    return changes;
}

TEST(TransformChange, EveryChangeOnTheWayToTheRootAndNothingElseIsSeen) {
    for (const Change& change : Changes()) {
        Hierarchy h;
        // Read after the hierarchy is built, because its constructor moves things too, and before
        // the change. The check that follows proves that the setup does not count as a change.
        const uint64_t looked = engine::Transform::ChangeClock();
        EXPECT_FALSE(h.leaf.ChangedSince(looked)) << change.name;
        change.apply(h);
        EXPECT_EQ(h.leaf.ChangedSince(looked), change.leafMayHaveMoved) << change.name;
    }
}

TEST(TransformChange, WorldPlacementReadAfterAChangeIsTheChangedOne) {
    for (const Change& change : Changes()) {
        Hierarchy h;
        (void)h.leaf.position();
        (void)h.leaf.rotation();
        // The two discarded reads give the transform a placement to remember. Without them a stale
        // one could not show up below.
        change.apply(h);
        EXPECT_EQ(h.leaf.position(), DerivedPosition(h.leaf)) << change.name;
        const engine::Quat rotation = h.leaf.rotation(), derived = DerivedRotation(h.leaf);
        // Exact and by component: a quaternion with all signs flipped would fail although it
        // stands for the same turn.
        EXPECT_TRUE(rotation.x == derived.x && rotation.y == derived.y && rotation.z == derived.z &&
                    rotation.w == derived.w)
            << change.name;
    }
}

// Reads the world position of its transform when destroyed.
class PlaceAtDestroy : public engine::Behaviour<PlaceAtDestroy> {
public:
    // Written through without a null check, so it must be set before the object is destroyed and
    // its target must still be alive then.
    engine::Vec3* seen = nullptr;
    void OnDestroy() override { *seen = transform().position(); }
};

TEST(TransformChange, AChildOfAnObjectDestroyedNowIsPlacedWithoutItsFormerParent) {
    Hierarchy h;
    engine::Vec3 seen;
    h.leaf.gameObject().AddComponent<PlaceAtDestroy>().seen = &seen;
    // Also reads the placement under the full hierarchy once, so the read in OnDestroy would
    // expose a remembered one.
    const engine::Vec3 before = h.leaf.position();
    h.world.DestroyImmediate(h.middle.gameObject());
    // The middle object left the root before its parts were destroyed.
    const engine::Vec3 detached = h.middle.TransformPoint(h.leaf.localPosition());
    // The root sits at y 2 and turns about y only, so losing it lowers the leaf by 2. If both
    // placements were equal, the next check could not tell whether the parent had been left.
    EXPECT_NE(detached, before);
    EXPECT_EQ(seen, detached);
}

TEST(TransformChange, NewAndCopiedTransformsCountAsChanged) {
    engine::World world;
    const uint64_t looked = engine::Transform::ChangeClock();
    engine::GameObject& made = world.CreateObject("Made");
    EXPECT_TRUE(made.transform().ChangedSince(looked));
    // A second look, taken after the first object was made. A copy that merely inherited that
    // object's tick would not count as changed since then.
    const uint64_t later = engine::Transform::ChangeClock();
    EXPECT_TRUE(world.Instantiate(made).transform().ChangedSince(later));
}

}  // namespace
