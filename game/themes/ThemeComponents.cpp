/*
 * Ties the theme controller, scenery and room classes to the names content uses for them. Each
 * name is a string of its own, so a class can be renamed without touching content as long as its
 * string stays.
 */
#include "game/themes/ThemeComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/themes/LevelTheme.h"
#include "game/themes/LevelThemesController.h"
#include "game/themes/Room.h"

namespace game {

// Each registration names one concrete class, so a new scenery or room subclass needs its own line
// here.
void RegisterThemeComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<LevelThemesController>("LevelThemesController");
    ComponentRegistry::Register<LevelTheme>("LevelTheme");
    ComponentRegistry::Register<DefaultLevelTheme>("DefaultLevelTheme");
    ComponentRegistry::Register<MeadowLevelTheme>("MeadowLevelTheme");
    ComponentRegistry::Register<CanyonLevelTheme>("CanyonLevelTheme");
    ComponentRegistry::Register<GlacierLevelTheme>("GlacierLevelTheme");
    ComponentRegistry::Register<SchoolLevelTheme>("SchoolLevelTheme");
    ComponentRegistry::Register<Room>("Room");
    ComponentRegistry::Register<DefaultRoom>("DefaultRoom");
    ComponentRegistry::Register<MeadowRoom>("MeadowRoom");
    ComponentRegistry::Register<CanyonRoom>("CanyonRoom");
    ComponentRegistry::Register<GlacierRoom>("GlacierRoom");
    ComponentRegistry::Register<SchoolRoom>("SchoolRoom");
}

}  // namespace game
