#include "game/characters/FactoryHepler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {
namespace {

// A load batch for a scope: what is made in it wakes when it ends, as in a scene load.
class WakesAtTheEnd {
public:
    explicit WakesAtTheEnd(engine::World& world) : world_(world) { world_.BeginLoad(); }
    ~WakesAtTheEnd() { world_.EndLoad(); }
    WakesAtTheEnd(const WakesAtTheEnd&) = delete;
    WakesAtTheEnd& operator=(const WakesAtTheEnd&) = delete;

private:
    engine::World& world_;
};

}  // namespace

void FactoryHepler::Awake() {
    instance = this;
}

const Skin* FactoryHepler::FindTemplate(const std::string& objName) const {
    for (const engine::Ref<Skin>& skin : skins)
        if (skin && skin->gameObject().name() == objName) return skin.Get();
    return nullptr;
}

engine::GameObject* FactoryHepler::GetNewSkin(const std::string& objName, RoleType role) {
    const Skin* found = FindTemplate(objName);
    if (!found) {
        engine::Log::Warning("GetNewSkin: " + objName);
        return nullptr;
    }
    const engine::Transform& place = found->transform();
    // The copy wakes, and builds its model, only when the batch ends: by then it knows who wears it.
    const WakesAtTheEnd batch(world());
    engine::GameObject& copy = world().Instantiate(found->gameObject(), place.position(), place.rotation(), nullptr);
    copy.GetComponent<Skin>()->roleType = role;
    return &copy;
}

}  // namespace game
