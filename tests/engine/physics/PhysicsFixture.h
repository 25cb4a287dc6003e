// The smallest physics scene: a world with its physics world, helpers to place boxes and spheres, and a
// clock that advances in whole fixed steps (one 0.02 s frame is one physics step).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

enum class Motion { Static, Dynamic, Kinematic };

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { engine::Log::SetEcho(false); }

    engine::GameObject& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size, Motion motion,
                            int layer = 0) {
        engine::GameObject& go = Placed(name, position, motion, layer);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        return go;
    }

    engine::GameObject& Ball(const std::string& name, engine::Vec3 position, float radius, Motion motion,
                             int layer = 0) {
        engine::GameObject& go = Placed(name, position, motion, layer);
        go.AddComponent<engine::SphereCollider>().SetRadius(radius);
        return go;
    }

    // An object at a place on a layer, with a body unless it is static.
    engine::GameObject& Placed(const std::string& name, engine::Vec3 position, Motion motion, int layer) {
        engine::GameObject& go = world.CreateObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        if (motion != Motion::Static) go.AddComponent<engine::Rigidbody>().SetKinematic(motion == Motion::Kinematic);
        return go;
    }

    static engine::Rigidbody& Body(engine::GameObject& go) { return *go.GetComponent<engine::Rigidbody>(); }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Frame(engine::Time::kFixedDeltaTime);
    }
    void Simulate(float seconds) { Steps(static_cast<int>(seconds / engine::Time::kFixedDeltaTime + 0.5f)); }

    engine::World world;
    engine::PhysicsWorld physics{world};
};

}  // namespace physics_test
