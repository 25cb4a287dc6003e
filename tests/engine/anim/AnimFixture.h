// Shared by the animation tests: the shipped animation content, loaded once, and a model built from it.
#pragma once

#include <gtest/gtest.h>

#include "engine/anim/AnimationSet.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace anim_test {

inline std::string ContentFolder() {
    return std::string(MATCHFALL_SOURCE_DIR) + "/content/anim";
}

inline const engine::AnimationSet& Shipped() {
    static const engine::AnimationSet set = [] {
        auto loaded = engine::AnimationSet::Load(ContentFolder());
        if (!loaded) throw std::runtime_error(loaded.error());
        return std::move(loaded).value();
    }();
    return set;
}

// A character model: rig and animator on one object, standing at `position`.
inline engine::GameObject& Model(engine::World& world, const std::string& name, engine::Vec3 position = {},
                                 const engine::RigLook& look = {}) {
    engine::GameObject& go = world.CreateObject(name);
    go.transform().SetPosition(position);
    go.AddComponent<engine::HumanoidRig>().Build(Shipped().rig, look);
    go.AddComponent<engine::Animator>().SetController(Shipped().controller);
    return go;
}

}  // namespace anim_test
