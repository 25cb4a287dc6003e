// The one ad facade of the run, found in the scene or made on first use and kept across scene loads.
// It holds the strategy chosen by the first InitAds and forwards every request to it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/content/FieldList.h"
#include "game/ads/IAdsStrategy.h"
#include "game/infra/SingleObject.h"

namespace game {

class AdsController : public SingleObject<AdsController> {
public:
    // Set once by InitAds and never replaced.
    std::shared_ptr<IAdsStrategy> currentAdsStrategy;

    void Awake() override;

    // Makes and initialises the strategy unless one is set already.
    void InitAds();

    bool CacheVideoAds();
    bool hadInsterAds();
    void LoadInster();
    void RequestVideo();
    void ShowInster(std::function<void()> overInsterEvent);
    void PlayVideoAds(std::function<void(bool)> overVideoEvent);

    // Reports a finished rewarded video to the bridge, whatever adType says, so it grants the pending
    // video with true. Deliberately a plain method: no Java call and no call by name reaches it, since
    // it pays a reward without a video.
    void JavaCallBack(std::string_view adType);

    static void Fields(engine::FieldList<AdsController>&) {}
};

}  // namespace game
