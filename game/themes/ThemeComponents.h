// Registers the theme components under their content names; the program calls it before loading.
#pragma once

namespace game {
void RegisterThemeComponents();
}
