// The flat broadphase: pairs come when bounds meet and go once objects part beyond their margins or are
// destroyed, and after many random moves every pair of touching bounds has a pair; ray and shape casts
// reach every proxy a tree broadphase holding the same bounds reaches.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "RandomDraws.h"
#include "engine/physics/detail/Broadphase.h"

using engine::detail::FlatBroadphase;
using physics_test::DrawVector;

namespace {

bool HasPair(btOverlappingPairCache& pairs, btBroadphaseProxy* a, btBroadphaseProxy* b) {
    return pairs.findPair(a, b) != nullptr;
}

btBroadphaseProxy* Add(btBroadphaseInterface& bp, const btVector3& centre, const btVector3& half,
                       void* user) {
    return bp.createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE, user, 1, 1, nullptr);
}

void Move(btBroadphaseInterface& bp, btBroadphaseProxy* p, const btVector3& centre, const btVector3& half) {
    bp.setAabb(p, centre - half, centre + half, nullptr);
}

TEST(FlatBroadphase, PairsComeWhenBoundsMeetAndGoWhenTheyPart) {
    FlatBroadphase bp;
    btOverlappingPairCache& pairs = *bp.getOverlappingPairCache();
    const btVector3 half(0.5f, 0.5f, 0.5f);
    int objects[3];
    btBroadphaseProxy* a = Add(bp, {0, 0, 0}, half, &objects[0]);
    btBroadphaseProxy* b = Add(bp, {3, 0, 0}, half, &objects[1]);
    btBroadphaseProxy* c = Add(bp, {0, 0, 0.9f}, half, &objects[2]);
    bp.calculateOverlappingPairs(nullptr);
    EXPECT_TRUE(HasPair(pairs, a, c));
    EXPECT_FALSE(HasPair(pairs, a, b));
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 1);

    // b walks over to a in small steps: it meets a on the way, and c stays paired with a throughout.
    for (float x = 3; x >= 0.5f; x -= 0.1f) {
        Move(bp, b, {x, 0, 0}, half);
        bp.calculateOverlappingPairs(nullptr);
    }
    EXPECT_TRUE(HasPair(pairs, a, b));
    EXPECT_TRUE(HasPair(pairs, a, c));

    // Far apart again, the pair goes; a destroyed proxy takes its pairs with it.
    Move(bp, b, {10, 0, 0}, half);
    bp.calculateOverlappingPairs(nullptr);
    EXPECT_FALSE(HasPair(pairs, a, b));
    bp.destroyProxy(c, nullptr);
    bp.calculateOverlappingPairs(nullptr);
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 0);
    bp.destroyProxy(a, nullptr);
    bp.destroyProxy(b, nullptr);
}

TEST(FlatBroadphase, EveryTouchingPairIsFoundAfterRandomMoves) {
    // A few movers are paired against everything, many by their place along x; a wide floor and
    // wide walls are among the proxies.
    for (const int movers : {4, 60}) {
        FlatBroadphase bp;
        btOverlappingPairCache& pairs = *bp.getOverlappingPairCache();
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(-1, 1);
        constexpr int kCount = 60;
        std::vector<int> objects(kCount);
        std::vector<btBroadphaseProxy*> proxies;
        std::vector<btVector3> centres, halves;
        for (int i = 0; i < kCount; ++i) {
            centres.push_back(DrawVector([&] { return u(rng); }) * btVector3(1, 0.3f, 1) * 6);
            halves.push_back(i % 20 == 0 ? btVector3(8, 0.2f, 1)
                                         : btVector3(0.3f, 0.3f, 0.3f) +
                                               DrawVector([&] { return u(rng); }).absolute() * 0.5f);
            proxies.push_back(Add(bp, centres[i], halves[i], &objects[i]));
        }
        for (int step = 0; step < 300; ++step) {
            // Movers drift, now and then one jumps (a teleport); one proxy is replaced now and then.
            for (int i = 0; i < movers; ++i) {
                const float jump = (rng() % 50 == 0) ? 4.0f : 0.15f;
                centres[i] += DrawVector([&] { return u(rng); }) * btVector3(1, 0.3f, 1) * jump;
                Move(bp, proxies[i], centres[i], halves[i]);
            }
            if (step % 7 == 0) {
                const int i = static_cast<int>(rng() % kCount);
                bp.destroyProxy(proxies[i], nullptr);
                proxies[i] = Add(bp, centres[i], halves[i], &objects[i]);
            }
            bp.calculateOverlappingPairs(nullptr);
            for (int i = 0; i < kCount; ++i)
                for (int j = i + 1; j < kCount; ++j) {
                    const btVector3 gap = (centres[i] - centres[j]).absolute() - halves[i] - halves[j];
                    if (gap.x() <= 0 && gap.y() <= 0 && gap.z() <= 0) {
                        ASSERT_TRUE(HasPair(pairs, proxies[i], proxies[j]))
                            << movers << " movers, step " << step << ": " << i << ", " << j;
                    }
                }
        }
        // Pairs never outlive the proxies they join.
        for (btBroadphaseProxy* p : proxies) bp.destroyProxy(p, nullptr);
        EXPECT_EQ(pairs.getNumOverlappingPairs(), 0);
    }
}

// Collects the objects a cast reaches.
struct Reached final : btBroadphaseRayCallback {
    Reached(const btVector3& from, const btVector3& to) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.insert(proxy->m_clientObject);
        return true;
    }
    std::set<void*> objects;
};

TEST(FlatBroadphase, CastsReachEverythingATreeReaches) {
    FlatBroadphase flat;
    btDbvtBroadphase tree;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<int> objects(80);
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> proxies;
    for (int& object : objects) {
        const btVector3 centre = DrawVector([&] { return u(rng); }) * 8;
        const btVector3 half = btVector3(0.1f, 0.1f, 0.1f) + DrawVector([&] { return u(rng); }).absolute();
        proxies.emplace_back(Add(flat, centre, half, &object), Add(tree, centre, half, &object));
    }
    int reached = 0;
    for (int cast = 0; cast < 500; ++cast) {
        const btVector3 from = DrawVector([&] { return u(rng); }) * 10;
        // Axis-aligned casts now and then: an infinite inverse direction on the other axes.
        btVector3 to =
            cast % 10 == 0 ? from + btVector3(u(rng) * 15, 0, 0) : DrawVector([&] { return u(rng); }) * 10;
        const btVector3 shape = DrawVector([&] { return u(rng); }).absolute() * 0.3f;
        Reached byFlat(from, to), byTree(from, to);
        flat.rayTest(from, to, byFlat, -shape, shape);
        tree.rayTest(from, to, byTree, -shape, shape);
        for (void* object : byTree.objects) ASSERT_TRUE(byFlat.objects.count(object)) << "cast " << cast;
        reached += static_cast<int>(byTree.objects.size());
    }
    EXPECT_GT(reached, 100);  // the casts do reach things
    for (auto [a, b] : proxies) {
        flat.destroyProxy(a, nullptr);
        tree.destroyProxy(b, nullptr);
    }
}

}  // namespace
