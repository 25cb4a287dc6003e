// The desktop ad simulator in a real embedded VM, end to end through the game's ad facade: a rewarded
// video is answered from the simulator's own thread after its delay and earns the reward on the main
// thread, the trace shows the request and the answer, interstitials get no answer, and the manager's
// "getInsertFrequency" comes from the simulator's settings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/JavaVm.h"
#include "game/ads/AdSdk.h"
#include "game/ads/AdsController.h"
#include "game/trace/Trace.h"

namespace {

namespace fs = std::filesystem;

TEST(AdSimulator, ARewardedVideoThroughTheFacadeIsAnsweredByTheSimulatorAndEarnsTheReward) {
    engine::Log::SetEcho(false);
    ASSERT_EQ(engine::JavaVm::StartEmbedded(MATCHFALL_AD_SIMULATOR_JAR, {"-DadSimulator.videoDelayMs=200", "-DadSimulator.insertFrequency=2"}), "");
    const fs::path trace = fs::temp_directory_path() / ("ad-simulator-trace-" + std::to_string(getpid()) + ".jsonl");
    ASSERT_TRUE(game::Trace::Open(trace));
    engine::World world;

    std::vector<bool> rewards;
    int interstitialAnswers = 0;
    const auto start = std::chrono::steady_clock::now();
    game::AdsController::instance().PlayVideoAds([&](bool earned) { rewards.push_back(earned); });
    game::AdSdk::PlayAd(game::AdSdkAdType::ShowInsert, [&](int32_t) { ++interstitialAnswers; });
    while (rewards.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        world.Advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));  // the video "played"
    // Time for a stray answer to the interstitial to arrive, if the simulator sent one.
    for (int i = 0; i < 60; ++i) {
        world.Advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(interstitialAnswers, 0);
    EXPECT_EQ(game::AdSdk::GetSdkField("getInsertFrequency"), 2);
    game::Trace::Close();
    game::AdSdk::JavaCallBack("ShowInsert", -1);  // the interstitial's callback captured this test's locals

    std::vector<nlohmann::json> adEvents;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        if (event["event"].get<std::string>().rfind("ad_", 0) == 0) adEvents.push_back(event);
    }
    fs::remove(trace);
    ASSERT_EQ(adEvents.size(), 3u);
    EXPECT_EQ(adEvents[0]["event"], "ad_request");
    EXPECT_EQ(adEvents[0]["type"], "RewardVideoAD");
    EXPECT_EQ(adEvents[1]["event"], "ad_request");
    EXPECT_EQ(adEvents[1]["type"], "ShowInsert");
    EXPECT_EQ(adEvents[2]["event"], "ad_answer");
    EXPECT_EQ(adEvents[2]["type"], "RewardVideoAD");
    EXPECT_EQ(adEvents[2]["state"], 1);
    EXPECT_GT(adEvents[2]["t"].get<double>(), 0.0);
    engine::Log::SetEcho(true);
}

}  // namespace
