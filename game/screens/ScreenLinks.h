// The calls the screens make into the shop and the advertisement facade, each in one place. In a scene
// without a shop, opening it does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace game::ScreenLinks {

// ShopManager.instance.OnOpenShop()
void OpenShop();
// AdSdk.PlayAd(ShowInsert) without callback: an interstitial request.
void PlayInterstitial();
// AdsController.instance.CacheVideoAds()
bool CacheVideoAds();
// AdsController.instance.PlayVideoAds(overVideoEvent): the answer is true when the reward is earned.
void PlayVideoAds(std::function<void(bool)> overVideoEvent);
// AdSdk.GetSdkField(type)
int32_t GetSdkField(std::string_view type);
// A native advertisement manager is there to answer rewarded videos.
bool VideoAnswers();

}  // namespace game::ScreenLinks
