// The ad facade without a native manager (no Java VM): one found-or-made controller with one strategy,
// interstitials over at once, rewarded-video requests logged and never answered, fields read as 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdSdk.h"
#include "game/ads/AdsController.h"

namespace {

using game::AdsController;

// Runs the ad calls with the log lines gathered in lines_, so that a test can tell an answer given
// at once from a request that was merely logged. SetUp hooks the log before the test body first
// asks for the controller, and TearDown takes the hook away again. The controller is reached
// through the static instance(), which makes it on first use.
class AdsOffNative : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        hook_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType) { lines_.push_back(text); });
    }
    void TearDown() override {
        // The hook writes to lines_, which is destroyed before world_, so it has to be gone before
        // the members are torn down.
        engine::Log::RemoveHook(hook_);
        engine::Log::SetEcho(true);
    }

    engine::World world_;
    std::vector<std::string> lines_;
    int hook_ = 0;
};

TEST_F(AdsOffNative, TheFirstUseMakesTheControllerWithOneStrategyThatALaterInitAdsKeeps) {
    AdsController& ads = AdsController::instance();
    EXPECT_EQ(ads.gameObject().name(), "AdsController");
    const auto strategy = ads.currentAdsStrategy;
    ASSERT_TRUE(strategy);
    ads.InitAds();
    EXPECT_EQ(ads.currentAdsStrategy, strategy);
    EXPECT_EQ(&AdsController::instance(), &ads);
    // The controller has to outlive the scene: its address is compared again after the unload and
    // one more frame.
    world_.UnloadScene();
    world_.Advance(1);
    EXPECT_EQ(&AdsController::instance(), &ads);
    EXPECT_TRUE(ads.CacheVideoAds());
    EXPECT_TRUE(ads.hadInsterAds());
}

TEST_F(AdsOffNative, AnInterstitialIsOverBeforeShowInsterReturns) {
    int over = 0;
    AdsController::instance().ShowInster([&] { ++over; });
    EXPECT_EQ(over, 1);
    // An empty callback is accepted, and the count stays at 1 because the first callback is not
    // run again.
    AdsController::instance().ShowInster({});
    EXPECT_EQ(over, 1);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(AdsOffNative, ARewardedVideoIsOnlyLoggedAndNeverAnswered) {
    int answers = 0;
    AdsController::instance().PlayVideoAds([&](bool) { ++answers; });
    // Thirty frames leave room for a late answer before the count is checked.
    world_.Advance(30);
    EXPECT_EQ(lines_, std::vector<std::string>{"播放广告 RewardVideoAD"});
    EXPECT_EQ(answers, 0);

    // The callback was not kept: an answer finds nothing to grant.
    lines_.clear();
    game::AdSdk::JavaCallBack("RewardVideoAD", 1);
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(answers, 0);
}

TEST_F(AdsOffNative, AFieldOfTheManagerIsLoggedAndReadsZero) {
    EXPECT_EQ(game::AdSdk::GetSdkField("getInsertFrequency"), 0);
    EXPECT_EQ(lines_, std::vector<std::string>{"获取Sdk字段 getInsertFrequency"});
}

}  // namespace
