/*
 * Creates the ad strategy when the component awakes and passes each ad request on to it. The
 * forwarding methods use the strategy without a check, so InitAds must have run before them.
 */
#include "game/ads/AdsController.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/ads/AdSdk.h"
#include "game/ads/IdleStrategy.h"

namespace game {

void AdsController::Awake() {
    SingleObject::Awake();
    InitAds();
}

void AdsController::InitAds() {
    // A repeated call keeps the strategy already in use.
    if (currentAdsStrategy) return;
    currentAdsStrategy = std::make_shared<IdleStrategy>();
    currentAdsStrategy->InitStrategy();
}

bool AdsController::CacheVideoAds() { return currentAdsStrategy->CacheVideoAds(); }
bool AdsController::hadInsterAds() { return currentAdsStrategy->hadInsterAds(); }
void AdsController::LoadInster() { currentAdsStrategy->LoadInster(); }
void AdsController::RequestVideo() { currentAdsStrategy->RequestVideo(); }

void AdsController::ShowInster(std::function<void()> overInsterEvent) {
    currentAdsStrategy->ShowInster(std::move(overInsterEvent));
}

void AdsController::PlayVideoAds(std::function<void(bool)> overVideoEvent) {
    currentAdsStrategy->PlayVideoAds(std::move(overVideoEvent));
}

void AdsController::JavaCallBack(std::string_view /*adType*/) {
    engine::Log::Info("JavaCallBack");
    // State 1 is the answer IdleStrategy turns into true; without a pending rewarded video no
    // callback runs.
    AdSdk::JavaCallBack(engine::EnumName(AdSdkAdType::RewardVideoAD), 1);
}

}  // namespace game
