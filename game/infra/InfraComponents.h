// Registers the infrastructure's scene components with the content registry, so scene files can name
// "SoundManager", "CameraSwitcher" and "CameraManager". The program calls it once at start; again is
// harmless.
#pragma once

namespace game {

void RegisterInfraComponents();

}  // namespace game
