// The closed-form capsule-box contact: hand-worked cases (apart, lying, across an edge, the segment inside
// the box near a face and near an edge), agreement with Bullet's general convex-convex search over many
// random poses in both pair orders, and capsules that come to rest upright and lying on a box.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/detail/CapsuleBoxContact.h"
#include "engine/physics/detail/Shapes.h"

using namespace physics_test;
using engine::Quat;
using engine::Vec3;
using engine::detail::CapsuleBoxContact;
using engine::detail::CapsuleBoxHit;

namespace {

void ExpectVector(const btVector3& got, const btVector3& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x(), want.x(), tolerance) << what;
    EXPECT_NEAR(got.y(), want.y(), tolerance) << what;
    EXPECT_NEAR(got.z(), want.z(), tolerance) << what;
}

// A core box of half extents (1, 0.3, 1) with a 0.04 margin, and a capsule of radius 0.25.
TEST(CapsuleBoxContact, HandWorkedCases) {
    const btVector3 core(1, 0.3f, 1);
    const float margin = 0.04f, radius = 0.25f;
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        btVector3 a, b;
        btVector3 normal, point;
        float distance;
    };
    const Case cases[] = {
        {"upright over the top face: its lower end is nearest",
         {0.2f, 1, 0.1f},
         {0.2f, 0.5f, 0.1f},
         {0, 1, 0},
         {0.2f, 0.34f, 0.1f},
         0.2f - radius - margin},
        {"lying on the top face, sunk 4 cm: the first end stands for the tie",
         {-0.5f, 0.55f, 0},
         {0.5f, 0.55f, 0},
         {0, 1, 0},
         {-0.5f, 0.34f, 0},
         0.25f - radius - margin},
        {"lying along the top edge, apart from the cores",
         {1.05f, 0.35f, -0.5f},
         {1.05f, 0.35f, 0.5f},
         {s, s, 0},
         {1 + margin * s, 0.3f + margin * s, -0.5f},
         0.05f * std::sqrt(2.0f) - radius - margin},
        {"segment inside the box, nearest the +x face",
         {0.9f, 0.1f, -0.2f},
         {0.9f, 0.1f, 0.2f},
         {1, 0, 0},
         {1 + margin, 0.1f, -0.2f},
         -(0.1f + radius + margin)},
        {"segment inside the box under the bottom face",
         {-0.3f, -0.25f, 0.5f},
         {0.3f, -0.2f, 0.5f},
         {0, -1, 0},
         {0.3f, -0.3f - margin, 0.5f},
         -(0.1f + radius + margin)},
        {"segment across the +x+y edge inside the box: out along the edge's diagonal, where it passes the "
         "edge",
         {0.75f, 0.45f, 0.2f},
         {1.15f, 0.05f, 0.4f},
         {s, s, 0},
         {1 + margin * s, 0.3f + margin * s, 0.3f},
         -(1.3f * s - 1.2f * s + radius + margin)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CapsuleBoxHit hit = CapsuleBoxContact(c.a, c.b, radius, core, margin);
        ExpectVector(hit.normal, c.normal, 1e-5f, "normal");
        ExpectVector(hit.pointOnBox, c.point, 1e-5f, "point");
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    }
}

// --- Against Bullet's own search -----------------------------------------------------------------------

struct Contact {
    btVector3 normal;  // from the box toward the capsule
    btVector3 pointOnBox;
    float distance;
};

struct Query {
    btCollisionObject* first;
    btCollisionObject* second;
    const btCollisionObject* box;
};

// What one processCollision of the dispatcher's algorithm for the pair writes into a fresh manifold.
std::vector<Contact> Collide(btCollisionDispatcher& dispatcher, const Query& q, bool& general) {
    const btCollisionObjectWrapper w0(nullptr, q.first->getCollisionShape(), q.first,
                                      q.first->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, q.second->getCollisionShape(), q.second,
                                      q.second->getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm =
        dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    general = dynamic_cast<btConvexConvexAlgorithm*>(algorithm) != nullptr;
    btManifoldResult result(&w0, &w1);
    btDispatcherInfo info;
    algorithm->processCollision(&w0, &w1, info, &result);
    btManifoldArray manifolds;
    algorithm->getAllContactManifolds(manifolds);
    std::vector<Contact> out;
    for (int i = 0; i < manifolds.size(); ++i) {
        const btPersistentManifold& m = *manifolds[i];
        // Bullet's normal points from the manifold's body 1 toward its body 0.
        const bool boxIsBody1 = m.getBody1() == q.box;
        for (int k = 0; k < m.getNumContacts(); ++k) {
            const btManifoldPoint& p = m.getContactPoint(k);
            out.push_back({boxIsBody1 ? p.m_normalWorldOnB : -p.m_normalWorldOnB,
                           boxIsBody1 ? p.getPositionWorldOnB() : p.getPositionWorldOnA(), p.getDistance()});
        }
    }
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return out;
}

btQuaternion RandomRotation(std::mt19937& rng) {
    std::normal_distribution<float> n;
    btQuaternion q(n(rng), n(rng), n(rng), n(rng));
    return q.normalized();
}

TEST(CapsuleBoxContact, AgreesWithBulletsGeneralSearchOverRandomPoses) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher bullet(&configuration);
    btCollisionDispatcher ours(&configuration);
    engine::detail::RegisterCapsuleBoxContacts(ours);

    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> unit(0, 1);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    int shallow = 0, deep = 0, apart = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // Shapes as the physics world builds them from colliders (thin boxes get a thinner margin).
        engine::ColliderShape boxPart;
        boxPart.kind = engine::ColliderShape::Kind::Box;
        boxPart.halfExtents = {in(0.03f, 1.5f), in(0.03f, 1.5f), in(0.03f, 1.5f)};
        engine::ColliderShape capsulePart;
        capsulePart.kind = engine::ColliderShape::Kind::Capsule;
        capsulePart.radius = in(0.03f, 0.4f);
        capsulePart.height = in(0.02f, 1.6f);
        capsulePart.axis = trial % 3;
        const auto boxShape = engine::detail::BuildShape({boxPart});
        const auto capsuleShape = engine::detail::BuildShape({capsulePart});

        btCollisionObject box, capsule;
        box.setCollisionShape(boxShape.shape.get());
        capsule.setCollisionShape(capsuleShape.shape.get());
        const btTransform boxPose(RandomRotation(rng), btVector3(in(-3, 3), in(-3, 3), in(-3, 3)));
        box.setWorldTransform(boxPose);
        // The capsule's centre anywhere from deep inside the box to just out of reach of it.
        const float reach = capsulePart.radius + capsulePart.height * 0.5f;
        const btVector3 local(in(-1, 1) * (boxPart.halfExtents.x + reach),
                              in(-1, 1) * (boxPart.halfExtents.y + reach),
                              in(-1, 1) * (boxPart.halfExtents.z + reach));
        capsule.setWorldTransform(btTransform(RandomRotation(rng), boxPose(local)));

        const bool capsuleFirst = trial % 2 == 0;
        const Query q{capsuleFirst ? &capsule : &box, capsuleFirst ? &box : &capsule, &box};
        bool general = false;
        const std::vector<Contact> bullets = Collide(bullet, q, general);
        ASSERT_TRUE(general);
        const std::vector<Contact> got = Collide(ours, q, general);
        ASSERT_FALSE(general) << "the dispatcher still takes the general search for capsule and box";

        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_LE(bullets.size(), 1u);
        if (bullets.empty() || got.empty()) {
            // Only a pair right at the contact threshold may be kept by one and dropped by the other.
            for (const auto* side : {&bullets, &got}) {
                if (!side->empty()) {
                    EXPECT_GT(side->front().distance, 0.0f);
                }
            }
            apart += bullets.empty() && got.empty();
            continue;
        }
        const Contact& want = bullets.front();
        const Contact& nearest = got.front();
        (want.distance < -capsulePart.radius - 0.04f ? deep : shallow) += 1;
        EXPECT_NEAR(nearest.distance, want.distance, 2e-3f);
        EXPECT_GT(nearest.normal.dot(want.normal), 0.9995f)
            << "normal (" << nearest.normal.x() << ", " << nearest.normal.y() << ", " << nearest.normal.z()
            << ") against (" << want.normal.x() << ", " << want.normal.y() << ", " << want.normal.z()
            << "), distance " << want.distance;
        // Every point of ours lies on the box's rounded surface, a margin away from its core; the ends of
        // a lying capsule come with the nearest point's normal.
        const btBoxShape& boxCore = *static_cast<const btBoxShape*>(box.getCollisionShape());
        const btVector3& h = boxCore.getHalfExtentsWithoutMargin();
        for (const Contact& c : got) {
            const btVector3 onBox = box.getWorldTransform().invXform(c.pointOnBox);
            const btVector3 clamped(std::clamp(onBox.x(), -h.x(), h.x()),
                                    std::clamp(onBox.y(), -h.y(), h.y()),
                                    std::clamp(onBox.z(), -h.z(), h.z()));
            EXPECT_NEAR((onBox - clamped).length(), boxCore.getMargin(), 1e-4f);
            EXPECT_GT(c.normal.dot(nearest.normal), 0.999f);
        }
        // Across the normal the nearest points are the same, unless the segment lies parallel to the
        // contact plane, where every point along it is as near. (Along the normal, Bullet's point strays
        // off the surface when the cores barely overlap.)
        btVector3 axis(0, 0, 0);
        axis[capsulePart.axis] = 1;
        const btVector3 along = capsule.getWorldTransform().getBasis() * axis;
        const btVector3 offset = nearest.pointOnBox - want.pointOnBox;
        if (std::abs(along.dot(want.normal)) > 0.05f) {
            EXPECT_LT((offset - want.normal * offset.dot(want.normal)).length(), 5e-3f);
        }
    }
    // The poses reached every regime, so the agreement above covers each of them.
    EXPECT_GT(apart, 0);
    EXPECT_GT(shallow, 0);
    EXPECT_GT(deep, 0);
}

// --- In the physics world ------------------------------------------------------------------------------

class CapsuleOnBoxTest : public PhysicsTest {
protected:
    // A platform whose top face is at y = 0.
    void Platform() { Box("Platform", {0, -0.3f, 0}, {2.6f, 0.6f, 2.6f}, Motion::Kinematic); }

    engine::GameObject& Capsule(Vec3 position, float radius, float height, int axis) {
        engine::GameObject& go = Placed("Capsule", position, Motion::Dynamic, 0);
        auto& capsule = go.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        capsule.SetDirection(axis);
        return go;
    }
};

TEST_F(CapsuleOnBoxTest, UprightCharacterCapsuleStandsOnThePlatformAndSleeps) {
    Platform();
    engine::GameObject& character = Capsule({0.4f, 0.9f, -0.3f}, 0.25f, 1.6f, 1);
    Body(character).SetConstraints(engine::Rigidbody::FreezeRotation);
    Simulate(4);
    // Its centre 0.8 m over the top face: standing on the lower cap, neither sunk nor floating.
    EXPECT_NEAR(character.transform().position().y, 0.8f, 0.01f);
    EXPECT_NEAR(character.transform().position().x, 0.4f, 1e-3f);
    EXPECT_NEAR(character.transform().position().z, -0.3f, 1e-3f);
    EXPECT_TRUE(Body(character).IsSleeping());
}

TEST_F(CapsuleOnBoxTest, LyingLimbComesToRestFlatOnThePlatform) {
    if (!engine::PhysicsPieces::Default().ourCapsuleBoxContacts)
        GTEST_SKIP() << "Bullet's own capsule-box search finds one point a step: the limb rolls off, which "
                        "is why the closed form exists";
    Platform();
    // A limb dropped slightly tilted lands on one end, settles flat and stays where it fell (on one contact
    // point a step it would roll off on its own).
    engine::GameObject& limb = Capsule({0.2f, 0.3f, 0.1f}, 0.06f, 0.38f, 0);
    limb.transform().SetRotation(Quat::Euler(0, 30, 8));
    Simulate(4);
    const Vec3 axis = limb.transform().rotation() * Vec3{1, 0, 0};
    EXPECT_LT(std::abs(axis.y), 0.02f);
    EXPECT_NEAR(limb.transform().position().y, 0.06f, 0.005f);
    EXPECT_LT(Vec3(limb.transform().position().x - 0.2f, 0, limb.transform().position().z - 0.1f).Length(),
              0.05f);
    EXPECT_TRUE(Body(limb).IsSleeping());
}

}  // namespace
