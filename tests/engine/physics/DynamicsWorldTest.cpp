// The dynamics world's own bounds: bit for bit the bounds Bullet works out for a fast body of each shape,
// one that turns in the step and one that does not.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/DynamicsWorld.h"

namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a[0], &b[0], 3 * sizeof(float)) == 0;
}

// Our integration is the piece under test, whatever the table runs on.
struct Scene {
    engine::detail::BulletWorld bullet{engine::PhysicsPieces::Ours(), {}};
    engine::detail::DynamicsWorld& dynamics = static_cast<engine::detail::DynamicsWorld&>(bullet.dynamics());
};

TEST(DynamicsWorld, FastBodyBoundsAreBulletsBitForBit) {
    Scene scene;
    btCapsuleShape capsule(0.1f, 0.4f);
    btCapsuleShapeZ lying(0.08f, 0.3f);
    btBoxShape box(btVector3(0.2f, 0.05f, 0.3f));
    btSphereShape ball(0.15f);
    btCompoundShape compound;
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.1f, 0, 0)), &box);
    btCollisionShape* shapes[] = {&capsule, &lying, &box, &ball, &compound};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1, 1);
    for (btCollisionShape* shape : shapes) {
        btRigidBody body(1, nullptr, shape);
        scene.dynamics.addRigidBody(&body);
        for (int i = 0; i < 50; ++i) {
            btQuaternion q(u(rng), u(rng), u(rng), u(rng) + 1.5f);
            q.normalize();
            const btTransform pose(q, btVector3(u(rng), u(rng), u(rng)) * 5);
            btTransform predicted = pose;
            predicted.setOrigin(pose.getOrigin() + btVector3(u(rng), u(rng), u(rng)));
            // Every other pose turns in the step, which takes Bullet's own way.
            if (i % 2) predicted.setRotation(q * btQuaternion(btVector3(0, 1, 0), 0.1f));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(predicted);
            scene.dynamics.UpdateBounds(body);
            const btVector3 ourMin = body.getBroadphaseHandle()->m_aabbMin;
            const btVector3 ourMax = body.getBroadphaseHandle()->m_aabbMax;
            scene.dynamics.updateSingleAabb(&body);
            ASSERT_TRUE(SameBits(ourMin, body.getBroadphaseHandle()->m_aabbMin))
                << shape->getName() << " " << i;
            ASSERT_TRUE(SameBits(ourMax, body.getBroadphaseHandle()->m_aabbMax))
                << shape->getName() << " " << i;
        }
        scene.dynamics.removeRigidBody(&body);
    }
}

}  // namespace
