// The declared object-pool family. Every scene object the game makes is created and destroyed directly,
// so these types keep the names of the pooling design without behaviour: each operation answers with
// nothing or does nothing, and nothing in the game calls them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/World.h"
#include "game/infra/MonoSingletonExt.h"

namespace game {

enum class ePoolType {
    CoinUI = 0,
    CollectableUI = 1,
    CollectableEarnMessage = 2,
    Player = 3,
    Platform_DefaultTheme = 4,
    Platform_GlacierTheme = 5,
    Platform__CanyonTheme = 6,
    Platform_MeadowTheme = 7,
    Platform_SchoolTheme = 8,
    Billboard_DefaultTheme = 9,
    Billboard_CanyonTheme = 10,
    Billboard_GlacierTheme = 11,
    Billboard_MeadowTheme = 12,
    Billboard_SchoolTheme = 13,
    Bot_DefaultTheme = 14,
    Bot_GlacierTheme = 15,
    Bot_CanyonTheme = 16,
    Bot_MeadowTheme = 17,
    Bot_SchoolTheme = 18,
    KillVFX = 19,
    Billboard_Volcano = 20,
    Bot_Volcano = 21,
    Platform_VolcanoTheme = 22,
};

}  // namespace game

template <>
struct engine::EnumNames<game::ePoolType> {
    using P = game::ePoolType;
    static constexpr std::pair<P, std::string_view> values[] = {
        {P::CoinUI, "CoinUI"},
        {P::CollectableUI, "CollectableUI"},
        {P::CollectableEarnMessage, "CollectableEarnMessage"},
        {P::Player, "Player"},
        {P::Platform_DefaultTheme, "Platform_DefaultTheme"},
        {P::Platform_GlacierTheme, "Platform_GlacierTheme"},
        {P::Platform__CanyonTheme, "Platform__CanyonTheme"},
        {P::Platform_MeadowTheme, "Platform_MeadowTheme"},
        {P::Platform_SchoolTheme, "Platform_SchoolTheme"},
        {P::Billboard_DefaultTheme, "Billboard_DefaultTheme"},
        {P::Billboard_CanyonTheme, "Billboard_CanyonTheme"},
        {P::Billboard_GlacierTheme, "Billboard_GlacierTheme"},
        {P::Billboard_MeadowTheme, "Billboard_MeadowTheme"},
        {P::Billboard_SchoolTheme, "Billboard_SchoolTheme"},
        {P::Bot_DefaultTheme, "Bot_DefaultTheme"},
        {P::Bot_GlacierTheme, "Bot_GlacierTheme"},
        {P::Bot_CanyonTheme, "Bot_CanyonTheme"},
        {P::Bot_MeadowTheme, "Bot_MeadowTheme"},
        {P::Bot_SchoolTheme, "Bot_SchoolTheme"},
        {P::KillVFX, "KillVFX"},
        {P::Billboard_Volcano, "Billboard_Volcano"},
        {P::Bot_Volcano, "Bot_Volcano"},
        {P::Platform_VolcanoTheme, "Platform_VolcanoTheme"},
    };
};

namespace game {

// One named pool.
class SpawnerPool {
public:
    engine::GameObject* Spawn(const engine::GameObject& /*original*/) { return nullptr; }
    engine::GameObject* Spawn(const engine::GameObject& /*original*/, engine::Vec3 /*position*/,
                              engine::Quat /*rotation*/) {
        return nullptr;
    }
    std::vector<engine::GameObject*> GetActiveSpawns() const { return {}; }
    void Prespawn(const engine::GameObject& /*original*/, int /*count*/) {}
    void Despawn(engine::GameObject& /*object*/) {}
    void DespawnList(const std::vector<engine::GameObject*>& /*objects*/) {}
    void DespawnAll() {}
    void ClearPool() {}
};

class Spawner : public MonoSingletonExt<Spawner> {
public:
    static inline std::map<std::string, SpawnerPool> PoolList;

    static engine::GameObject* CreateSpawn(const engine::GameObject& /*original*/, engine::Vec3 /*position*/,
                                           engine::Quat /*rotation*/) {
        return nullptr;
    }
    static engine::GameObject* CreateSpawn(
        const engine::GameObject& /*original*/, engine::Vec3 /*position*/, engine::Quat /*rotation*/,
        const std::function<void(engine::GameObject&)>& /*spawnedAction*/) {
        return nullptr;
    }
    static void Despawn(engine::GameObject& /*object*/) {}
    static void Prespawn(const engine::GameObject& /*original*/, int /*count*/) {}
};

class SpawnerBreeder : public MonoSingletonExt<SpawnerBreeder> {
public:
    static inline std::map<std::string, SpawnerPool> SpawnPoolDict;

    static SpawnerPool* Create(const std::string& /*poolName*/, const engine::GameObject& /*original*/) {
        return nullptr;
    }
    static SpawnerPool* Get(const std::string& /*poolName*/) { return nullptr; }
    static void Remove(const std::string& /*poolName*/) {}
    static void RemoveAll() {}
};

// Meant to hand its object back to its pool after a delay; it keeps its settings only.
class AutoReturnPoolElement : public engine::Behaviour<AutoReturnPoolElement> {
public:
    void queueDelayed() {}

    static void Fields(engine::FieldList<AutoReturnPoolElement>& f) {
        f("m_PoolType", &AutoReturnPoolElement::m_PoolType);
        f("m_Delay", &AutoReturnPoolElement::m_Delay);
        f("m_IsReturn", &AutoReturnPoolElement::m_IsReturn);
    }

private:
    ePoolType m_PoolType = ePoolType::CoinUI;
    float m_Delay = 0;
    bool m_IsReturn = false;
};

// Wrappers that take a collection of scene objects and keep none of it.
struct GameObjectSetWrapper {
    GameObjectSetWrapper() = default;
    explicit GameObjectSetWrapper(const std::unordered_set<engine::GameObject*>& /*objects*/) {}
};
struct GameObjectListWrapper {
    GameObjectListWrapper() = default;
    explicit GameObjectListWrapper(const std::vector<engine::GameObject*>& /*objects*/) {}
};

using PoolSetMap = std::map<ePoolType, GameObjectSetWrapper>;
using PoolListMap = std::map<ePoolType, GameObjectListWrapper>;
using PoolParentMap = std::map<ePoolType, engine::Ref<engine::Transform>>;

}  // namespace game
