// Registers the screens' components with the content registry (main page, level end, coin flight,
// skin reward, canvas fader).
#pragma once

namespace game {

void RegisterScreenComponents();

}  // namespace game
