/*
 * Ends interstitials immediately and plays rewarded videos through AdSdk, turning the numeric
 * answer into the caller's boolean.
 */
#include "game/ads/IdleStrategy.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/ads/AdSdk.h"

namespace game {

void IdleStrategy::ShowInster(std::function<void()> overInsterEvent) {
    if (overInsterEvent) overInsterEvent();
}

void IdleStrategy::PlayVideoAds(std::function<void(bool)> overVideoEvent) {
    // This wrapper is never empty, so AdSdk keeps a pending entry even for an empty
    // overVideoEvent, which is therefore tested inside.
    AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, [overVideoEvent = std::move(overVideoEvent)](int32_t state) {
        engine::Log::Info("i:" + std::to_string(state));
        if (state == 0 && overVideoEvent) {
            engine::Log::Info("bbbbbbbbbbbbb");
            overVideoEvent(false);
        } else if (state == 1 && overVideoEvent) {
            engine::Log::Info("aaaaaaaaaaaaa");
            overVideoEvent(true);
        }
    });
}

}  // namespace game
