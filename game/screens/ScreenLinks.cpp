/*
 * Forwards the screens' requests to the shop and the advertisement classes, so that the screens
 * need not include their headers.
 */
#include "game/screens/ScreenLinks.h"

#include <utility>

#include "game/ads/AdSdk.h"
#include "game/ads/AdsController.h"
#include "game/shop/ShopManager.h"

namespace game::ScreenLinks {

void OpenShop() {
    if (ShopManager::instance) ShopManager::instance->OnOpenShop();
}

void PlayInterstitial() { AdSdk::PlayAd(AdSdkAdType::ShowInsert); }

bool CacheVideoAds() { return AdsController::instance().CacheVideoAds(); }

void PlayVideoAds(std::function<void(bool)> overVideoEvent) {
    AdsController::instance().PlayVideoAds(std::move(overVideoEvent));
}

int32_t GetSdkField(std::string_view type) { return AdSdk::GetSdkField(type); }

// Tests only that AdJavaClass yields something; it neither requests nor plays a video.
bool VideoAnswers() { return static_cast<bool>(AdSdk::AdJavaClass()); }

}  // namespace game::ScreenLinks
