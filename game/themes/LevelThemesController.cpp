#include "game/themes/LevelThemesController.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

void LevelThemesController::Awake() { instance = this; }

void LevelThemesController::SetLevelThemes(LevelThemeType levelThemeType) {
    currentThemeConfig = levelThemeType;
    for (const engine::Ref<LevelTheme>& theme : levelThemes) {
        if (!theme) continue;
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
    const int index = count > 0 ? ((nextLevel % count) + count) % count : 0;
    if (index >= static_cast<int>(levelConfigs.size())) {
        engine::Log::Error("LevelThemesController: no level config at position " + std::to_string(index) + " (" +
                           std::to_string(levelConfigs.size()) + " configured)");
        return nullptr;
    }
    return &levelConfigs[index];
}

}  // namespace game
