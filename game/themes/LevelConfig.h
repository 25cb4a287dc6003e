// The configuration of one theme: the picture sets dealt in its rounds, the skins its bots wear and its
// head picture on the progress bar. A plain record filled from content, where pictures are named as the
// sprite library knows them; two pictures are the same when their names are equal.
#pragma once

#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Assets.h"
#include "game/themes/LevelThemeType.h"

namespace game {

struct LevelConfig {
    LevelThemeType levelThemeType = LevelThemeType::Default;
    // The theme's head picture on the round progress bar.
    engine::SpriteRef progessHead = nullptr;
    // Declared for the board's backdrop; nothing reads it.
    engine::SpriteRef boardBackground = nullptr;
    // Pictures dealt on boards of side 5 and 6.
    std::vector<engine::SpriteRef> matchSpriteMin;
    // Pictures dealt on boards of side 3 and 4.
    std::vector<engine::SpriteRef> matchSpriteMax;
    // Skin templates the theme's bots are dressed from; an unset entry yields one bot fewer.
    std::vector<engine::Ref<engine::GameObject>> currentThemeSkinPools;

    static void Fields(engine::FieldList<LevelConfig>& f) {
        f("levelThemeType", &LevelConfig::levelThemeType);
        f("progessHead", &LevelConfig::progessHead);
        f("boardBackground", &LevelConfig::boardBackground);
        f("matchSpriteMin", &LevelConfig::matchSpriteMin);
        f("matchSpriteMax", &LevelConfig::matchSpriteMax);
        f("currentThemeSkinPools", &LevelConfig::currentThemeSkinPools);
    }
};

}  // namespace game
