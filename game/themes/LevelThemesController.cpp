/*
 * Picks theme configurations and switches scenery, from two separate lists. SetLevelThemes tells
 * each scenery whether it matches the current theme and leaves the showing, hiding and sky to it.
 * The two lookups return pointers into levelConfigs, which stay valid only while that vector is
 * unchanged. CheckContent returns its findings to the caller instead of logging them.
 */
#include "game/themes/LevelThemesController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// Recurses to the root first, so C under B under A gives "A/B/C".
std::string PathOf(const engine::GameObject& object) {
    const engine::Transform* parent = object.transform().parent();
    return parent ? PathOf(parent->gameObject()) + "/" + object.name() : object.name();
}

}  // namespace

void LevelThemesController::Awake() { instance = this; }

engine::ContentErrors LevelThemesController::CheckContent(const engine::World& world, std::string_view sceneFile) {
    engine::ContentErrors errors;
    for (const engine::Ref<LevelThemesController>& controller : world.FindObjectsOfType<LevelThemesController>(true)) {
        for (size_t i = 0; i < controller->levelConfigs.size(); ++i) {
            const LevelConfig& config = controller->levelConfigs[i];
            if (!config.currentThemeSkinPools.empty()) continue;
            errors.push_back({std::string(sceneFile), PathOf(controller->gameObject()),
                              "LevelThemesController.levelConfigs[" + std::to_string(i) + "].currentThemeSkinPools",
                              "the theme " + std::string(LevelThemeTypeName(config.levelThemeType)) +
                                  " has no bot skins: its levels would have no bots and could never be won"});
        }
    }
    return errors;
}

void LevelThemesController::SetLevelThemes(LevelThemeType levelThemeType) {
    currentThemeConfig = levelThemeType;
    for (const engine::Ref<LevelTheme>& theme : levelThemes) {
        if (!theme) continue;
        // Hiding leaves the render settings alone, so the order of the list matters only when
        // several sceneries share the theme.
        theme->SetStates(theme->GetLevelThemeType() == currentThemeConfig);
    }
}

const LevelConfig* LevelThemesController::GetLevelConfig(LevelThemeType levelThemeType) const {
    for (const LevelConfig& config : levelConfigs)
        if (config.levelThemeType == levelThemeType) return &config;
    return nullptr;
}

const LevelConfig* LevelThemesController::GetNextLevelConfig(int nextLevel) const {
    const int count = static_cast<int>(levelThemeTypesConfig.size());
    // A C++ remainder keeps the sign of the dividend, so count is added before the second one:
    // with six themes, 7 gives 1 and -1 gives 5. An empty type list gives 0 instead of dividing by
    // zero.
    const int index = count > 0 ? ((nextLevel % count) + count) % count : 0;
    if (index >= static_cast<int>(levelConfigs.size())) {
        engine::Log::Error("LevelThemesController: no level config at position " + std::to_string(index) + " (" +
                           std::to_string(levelConfigs.size()) + " configured)");
        return nullptr;
    }
    return &levelConfigs[index];
}

}  // namespace game
