// Registers the infrastructure's scene components with the content registry, so scene files can name
// them ("SoundManager"). The program calls it once at start; calling it again is harmless.
#pragma once

namespace game {

void RegisterInfraComponents();

}  // namespace game
