// A world with one board whose hand-placed pool lies four to a row, as the scenes place it, plus the
// physics world that releases its platforms, and a few named pictures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/Board.h"
#include "game/arena/Platform.h"

namespace arena_test {

// Builds a board over a pool of platforms and hands tests the pieces to drive it. A BoardDef gives
// the size and spacing of the pool and the row settings; ArenaWorld copies the settings to the
// board and fills its pool through MakePlatform, all between BeginLoad and EndLoad, so the board
// is complete when loading ends. Tests then call the board directly, look pictures up by name and
// count the platforms that are switched on.
struct BoardDef {
    int poolSize = 8;
    float dx = 2.0f;   // column step
    float dz = -2.5f;  // row step
    engine::Vec3 origin{-3.0f, 0.5f, 4.0f};  // platform 0
    bool hadRowEffect = false;
    float rowEffectValue = 0;
};

// One platform as the template file makes it: body, box collider, and the picture child.
inline game::Platform& MakePlatform(engine::World& world, engine::Transform& parent, int index, engine::Vec3 position) {
    engine::GameObject& object = world.CreateObject("Platform_" + std::to_string(index), &parent);
    object.transform().SetLocalPosition(position);
    object.AddComponent<engine::Rigidbody>();
    object.AddComponent<engine::BoxCollider>().SetSize({1.8f, 0.4f, 1.8f});
    engine::GameObject& image = world.CreateObject("Platform Image", &object.transform());
    image.AddComponent<engine::SpriteRenderer>();
    // The platform component is added last, when the body, the collider and the picture child are
    // already there.
    return object.AddComponent<game::Platform>();
}

class ArenaWorld {
public:
    explicit ArenaWorld(BoardDef def = {}) : physics(world) {
        engine::Log::SetEcho(false);
        world.BeginLoad();
        engine::GameObject& boardObject = world.CreateObject("Board");
        engine::GameObject& platforms = world.CreateObject("Platforms", &boardObject.transform());
        board = &boardObject.AddComponent<game::Board>();
        board->hadRowEffect = def.hadRowEffect;
        board->rowEffectValue = def.rowEffectValue;
        for (int i = 0; i < def.poolSize; ++i) {
            // Index 5 with the default steps is column 1 of row 1: x = -3 + 2 = -1 and z = 4 - 2.5
            // = 1.5.
            const engine::Vec3 at = def.origin + engine::Vec3(def.dx * static_cast<float>(i % 4), 0,
                                                               def.dz * static_cast<float>(i / 4));
            board->platformsSources.emplace_back(MakePlatform(world, platforms.transform(), i, at));
        }
        world.EndLoad();
        for (const char* name : {"apple", "banana", "grapes", "rocket"}) {
            // Each sprite has its own allocation, so the pointers in pictures stay valid when the
            // vector grows.
            sprites.push_back(std::make_unique<engine::Sprite>(engine::Sprite{name, 256, 256}));
            pictures.push_back(sprites.back().get());
        }
    }

    // Gives null for a name that is not among the four pictures.
    engine::SpriteRef Picture(const std::string& name) const {
        for (engine::SpriteRef p : pictures)
            if (p->name == name) return p;
        return nullptr;
    }

    engine::World world;
    // Declared after world because it is built from it, and so destroyed before it.
    engine::PhysicsWorld physics;
    game::Board* board = nullptr;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    std::vector<engine::SpriteRef> pictures;
};

// Counts over the whole pool, not just the platforms of the current layout, so leftovers of a
// larger board would show.
inline int ActiveCount(const game::Board& board) {
    int n = 0;
    for (const auto& p : board.platformsSources) n += p->gameObject().activeSelf() ? 1 : 0;
    return n;
}

}  // namespace arena_test
