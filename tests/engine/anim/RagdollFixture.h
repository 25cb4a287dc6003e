// A scene for active ragdolls with the game's layer rules: a wide ground on the platforms' layer, and bots
// built like the game's skins (the animated model with its body and capsule on the character layer, the
// ragdoll on the puppet layer beside it).
#pragma once

#include "AnimFixture.h"
#include "engine/anim/ActiveRagdoll.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace anim_test {

// Runs in the initializer of RagdollTest::physics, so a layers file that fails to load throws out
// of the fixture's constructor, with the loader's own message, before any test body starts.
inline engine::PhysicsSettings GameLayers() {
    engine::PhysicsSettings settings;
    auto layers =
        engine::LayerMatrix::Load(std::string(MATCHFALL_SOURCE_DIR) + "/content/physics/layers.json");
    if (!layers) throw std::runtime_error(layers.error());
    settings.layers = layers.value();
    return settings;
}

// Plain pointers to objects and components that the World passed to MakeBot creates. A Bot owns
// nothing and must not be used once that world is gone.
struct Bot {
    engine::GameObject* root = nullptr;
    engine::GameObject* model = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    engine::HumanoidRig* rig = nullptr;
    engine::ActiveRagdoll* ragdoll = nullptr;
};

inline Bot MakeBot(engine::World& world, const std::string& name, engine::Vec3 position) {
    Bot bot;
    bot.root = &world.CreateObject(name);
    bot.root->transform().SetPosition(position);
    bot.model = &world.CreateObject("Model", &bot.root->transform());
    bot.model->SetLayer(6);
    bot.rig = &bot.model->AddComponent<engine::HumanoidRig>();
    bot.rig->Build(Shipped().rig);
    bot.animator = &bot.model->AddComponent<engine::Animator>();
    bot.animator->SetController(Shipped().controller);
    bot.body = &bot.model->AddComponent<engine::Rigidbody>();
    bot.body->SetMass(60);
    bot.body->SetConstraints(engine::Rigidbody::FreezeRotation);
    auto& capsule = bot.model->AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetHeight(1.6f);
    // Half of the 1.6 height: this raises the capsule above the model's origin instead of leaving
    // it centred around it.
    capsule.SetCenter({0, 0.8f, 0});
    engine::GameObject& puppet = world.CreateObject("Puppet", &bot.root->transform());
    puppet.SetLayer(7);
    bot.ragdoll = &puppet.AddComponent<engine::ActiveRagdoll>();
    // The ragdoll is built from the rig, so this has to come after the rig's own Build.
    bot.ragdoll->Build(*bot.rig);
    return bot;
}

class RagdollTest : public ::testing::Test {
protected:
    explicit RagdollTest(engine::AnimationSettings settings = {}) : animation(world, settings) {
        engine::Log::SetEcho(false);
        engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(9);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and a bot placed at y =
        // 0 starts at ground level.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
        // The hook captures this and writes to problems, so the destructor must remove it before
        // the members go. Whatever is logged above plain Log type is collected for tests to
        // inspect.
        hook_ =
            engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
                if (type != engine::LogType::Log) problems.push_back(text);
            });
    }
    ~RagdollTest() override { engine::Log::RemoveHook(hook_); }

    // Declaration order matters: physics and animation are both constructed from world, and are
    // destroyed before it.
    engine::World world;
    engine::PhysicsWorld physics{world, GameLayers()};
    engine::AnimationSystem animation;
    std::vector<std::string> problems;

private:
    int hook_ = 0;
};

}  // namespace anim_test
