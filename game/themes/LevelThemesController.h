// Hands out the theme configurations and shows the scenery of the current theme while hiding all
// others. Configurations are looked up by theme, or by position for the theme after the current one.
#pragma once

#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/World.h"

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "game/themes/LevelConfig.h"
#include "game/themes/LevelTheme.h"

namespace game {

class LevelThemesController : public engine::Behaviour<LevelThemesController> {
public:
    static inline engine::Ref<LevelThemesController> instance;

    // Expected in theme order 0 to 5: GetNextLevelConfig looks them up by position.
    std::vector<LevelConfig> levelConfigs;
    std::vector<engine::Ref<LevelTheme>> levelThemes;
    LevelThemeType currentThemeConfig = LevelThemeType::Default;
    // Only its length, the number of themes, is used.
    std::vector<LevelThemeType> levelThemeTypesConfig = {LevelThemeType::Default, LevelThemeType::Meadow,
                                                         LevelThemeType::Canyon,  LevelThemeType::Glacier,
                                                         LevelThemeType::School,  LevelThemeType::Volcano};

    void Awake() override;

    // Makes the theme current: every scenery of that theme is shown (with its sky), every other hidden.
    void SetLevelThemes(LevelThemeType levelThemeType);
    // The first configuration of that theme, or nullptr.
    const LevelConfig* GetLevelConfig(LevelThemeType levelThemeType) const;
    // The configuration at position nextLevel mod 6; nullptr, logged, when the list holds no such position.
    const LevelConfig* GetNextLevelConfig(int nextLevel) const;

    // Every configuration of the loaded scene has bot skins: a theme without any would make levels
    // with no bot to beat, which can never be won.
    static engine::ContentErrors CheckContent(const engine::World& world, std::string_view sceneFile);

    static void Fields(engine::FieldList<LevelThemesController>& f) {
        f("levelConfigs", &LevelThemesController::levelConfigs);
        f("levelThemes", &LevelThemesController::levelThemes);
        f("currentThemeConfig", &LevelThemesController::currentThemeConfig);
    }
};

}  // namespace game
