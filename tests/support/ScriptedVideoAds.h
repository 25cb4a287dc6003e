// An ad strategy for tests: interstitials end at once, and a rewarded video waits until the test answers
// it, the newest request replacing any older one (as the native manager answers on a phone).
#pragma once

#include <functional>
#include <utility>

#include "game/ads/IAdsStrategy.h"

namespace testing_support {

class ScriptedVideoAds : public game::IAdsStrategy {
public:
    void InitStrategy() override {}
    bool hadInsterAds() override { return true; }
    void LoadInster() override {}
    void ShowInster(std::function<void()> over) override {
        if (over) over();
    }
    bool CacheVideoAds() override { return true; }
    void RequestVideo() override {}
    void PlayVideoAds(std::function<void(bool)> answer) override { pending_ = std::move(answer); }

    // Answers the waiting video, if any.
    void Answer(bool earned) {
        auto answer = std::move(pending_);
        pending_ = nullptr;
        if (answer) answer(earned);
    }

private:
    std::function<void(bool)> pending_;
};

}  // namespace testing_support
