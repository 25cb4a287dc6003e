// The desktop's way to a native ad manager: a Java VM embedded in the game with the manager's classes
// on its class path (a folder or jar). Without it, every ad request takes the bridge's off-device path.
#pragma once

#include <string>

namespace game {

// Empty when the VM runs and holds "com.AdInterface.AdMgr"; else one line saying what is wrong.
std::string StartEmbeddedAdManager(const std::string& classPath);

}  // namespace game
