#include "game/screens/ScreenLinks.h"

namespace game::ScreenLinks {

void OpenShop() {}

void PlayInterstitial() {}

bool CacheVideoAds() { return true; }

void PlayVideoAds(std::function<void(bool)>) {}

int32_t GetSdkField(std::string_view) { return 0; }

bool VideoAnswers() { return false; }

}  // namespace game::ScreenLinks
