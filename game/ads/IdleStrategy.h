// The game's one ad strategy: everything is always ready, interstitials are over at once, and rewarded
// videos play through the native bridge, whose answer state (1 earned, 0 not, anything else ignored)
// becomes the caller's boolean.
#pragma once

#include "game/ads/IAdsStrategy.h"

namespace game {

class IdleStrategy : public IAdsStrategy {
public:
    void InitStrategy() override {}
    bool hadInsterAds() override { return true; }
    void LoadInster() override {}
    void ShowInster(std::function<void()> overInsterEvent) override;
    bool CacheVideoAds() override { return true; }
    void RequestVideo() override {}
    void PlayVideoAds(std::function<void(bool)> overVideoEvent) override;
};

}  // namespace game
