#include "game/ads/EmbeddedAdManager.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaVm.h"

namespace game {

std::string StartEmbeddedAdManager(const std::string& classPath) {
    std::error_code error;
    // Java skips class path entries that do not exist without a word: say so here instead.
    if (classPath.empty() || !std::filesystem::exists(classPath, error))
        return "the ad manager class path " + classPath + " does not exist";
    if (std::string failed = engine::JavaVm::StartEmbedded(classPath); !failed.empty()) return failed;
    if (!engine::JavaClass::Find("com.AdInterface.AdMgr", true))
        return "the ad manager class path " + classPath + " holds no com.AdInterface.AdMgr";
    return {};
}

}  // namespace game
