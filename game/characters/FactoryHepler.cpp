#include "game/characters/FactoryHepler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void FactoryHepler::Awake() {
    instance = this;
}

const Skin* FactoryHepler::FindTemplate(const std::string& objName) const {
    for (const engine::Ref<Skin>& skin : skins)
        if (skin && skin->gameObject().name() == objName) return skin.Get();
    return nullptr;
}

engine::GameObject* FactoryHepler::GetNewSkin(const std::string& objName) {
    const Skin* found = FindTemplate(objName);
    if (!found) {
        engine::Log::Warning("GetNewSkin: " + objName);
        return nullptr;
    }
    const engine::Transform& place = found->transform();
    return &world().Instantiate(found->gameObject(), place.position(), place.rotation(), nullptr);
}

}  // namespace game
