// How advertisements are served behind the ad facade: availability questions, loading, and playing
// interstitials and rewarded videos with their completion callbacks.
#pragma once

#include <functional>

namespace game {

class IAdsStrategy {
public:
    virtual ~IAdsStrategy() = default;

    virtual void InitStrategy() = 0;
    // An interstitial is ready.
    virtual bool hadInsterAds() = 0;
    virtual void LoadInster() = 0;
    // Shows an interstitial; overInsterEvent (may be empty) runs when it is over.
    virtual void ShowInster(std::function<void()> overInsterEvent) = 0;
    // A rewarded video is ready.
    virtual bool CacheVideoAds() = 0;
    virtual void RequestVideo() = 0;
    // Plays a rewarded video; overVideoEvent (may be empty) gets true when the reward is earned.
    virtual void PlayVideoAds(std::function<void(bool)> overVideoEvent) = 0;
};

}  // namespace game
