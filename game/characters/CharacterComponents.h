// Registers the character components under their content names; the program calls it before loading.
#pragma once

namespace game {

void RegisterCharacterComponents();

}  // namespace game
