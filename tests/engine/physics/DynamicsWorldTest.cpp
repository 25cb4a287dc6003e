// The dynamics world's own bounds: bit for bit the bounds Bullet works out for a fast body of each shape,
// one that turns in the step and one that does not; and no contact outliving an object that left.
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
    btCollisionDispatcher& dispatcher = bullet.dispatcher();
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

// A fast ball's predictive contact with the box in its way lives on after the step; once either leaves
// the world, no contact may still name it (waking those touching a leaving body reads them).
TEST(DynamicsWorld, NoContactNamesAnObjectThatLeftTheWorld) {
    for (const bool ballLeaves : {false, true}) {
        Scene scene;
        btBoxShape boxShape(btVector3(1, 0.05f, 1));
        btSphereShape ballShape(0.1f);
        btRigidBody box(0, nullptr, &boxShape);
        btRigidBody ball(1, nullptr, &ballShape);
        ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)));
        ball.setLinearVelocity(btVector3(0, -40, 0));
        ball.setCcdMotionThreshold(0.05f);
        ball.setCcdSweptSphereRadius(0.08f);
        scene.dynamics.addRigidBody(&box);
        scene.dynamics.addRigidBody(&ball);
        scene.dynamics.stepSimulation(0.02f, 0);
        const auto names = [&](const btCollisionObject& object) {
            for (int i = 0; i < scene.dispatcher.getNumManifolds(); ++i) {
                const btPersistentManifold* m = scene.dispatcher.getManifoldByIndexInternal(i);
                if (m->getBody0() == &object || m->getBody1() == &object) return true;
            }
            return false;
        };
        ASSERT_TRUE(names(box)) << "the step made no contact to test with";
        btRigidBody& leaving = ballLeaves ? ball : box;
        scene.dynamics.removeRigidBody(&leaving);
        EXPECT_FALSE(names(leaving)) << (ballLeaves ? "ball" : "box");
        scene.dynamics.removeRigidBody(ballLeaves ? &box : &ball);
        EXPECT_EQ(scene.dispatcher.getNumManifolds(), 0);
    }
}

}  // namespace
