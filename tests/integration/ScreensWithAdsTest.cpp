// The screens with a native ad manager (the desktop simulator in the game's embedded Java VM), as the
// built-in player plays them: every win takes the rewarded video, which pays 270 when earned and leaves
// the 90 of the level reward when not; interstitials are asked for with every result and once more on
// continue exactly when the manager's "getInsertFrequency" is 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ScreensWithAds, RewardsAndInterstitialsFollowTheManagersAnswers) {
    struct Case {
        int videoState;
        int insertFrequency;
        int reward;
        int interstitialsPerLevel;
    };
    for (const Case c : {Case{1, 2, 270, 2}, Case{0, 3, 90, 1}, Case{1, 1, 270, 1}}) {
        SCOPED_TRACE("videoState " + std::to_string(c.videoState) + ", insertFrequency " +
                     std::to_string(c.insertFrequency));
        const fs::path data = fs::temp_directory_path() / ("matchfall-ads-screens-" + std::to_string(getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        const int levels = 2;
        const std::string command =
            "JAVA_TOOL_OPTIONS='-DadSimulator.videoDelayMs=50 -DadSimulator.videoState=" + std::to_string(c.videoState) +
            " -DadSimulator.insertFrequency=" + std::to_string(c.insertFrequency) + "' " MATCHFALL_BINARY_DIR
            "/app/matchfall --headless --autoplay --seed 1 --levels " + std::to_string(levels) +
            " --ad-manager " MATCHFALL_AD_SIMULATOR_JAR " --data-dir " + data.string() + " --trace " +
            (data / "trace.jsonl").string() + " > " + (data / "log.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFile(data / "log.txt");

        int wins = 0, interstitials = 0;
        std::vector<int> deltas;
        std::ifstream trace(data / "trace.jsonl");
        for (std::string line; std::getline(trace, line);) {
            const json e = json::parse(line);
            wins += e["event"] == "level_completed";
            if (e["event"] == "coins") deltas.push_back(e["delta"]);
            if (e["event"] == "ad_request" && e["type"] == "ShowInsert") ++interstitials;
        }
        EXPECT_GT(wins, 0);
        EXPECT_EQ(deltas, std::vector<int>(static_cast<size_t>(wins), c.reward));
        EXPECT_EQ(interstitials, levels * c.interstitialsPerLevel);
        const std::string log = testing_support::ReadFile(data / "log.txt");
        EXPECT_EQ(log.find("ssssssssssssssss4") != std::string::npos, c.videoState == 0);
        fs::remove_all(data);
    }
}

}  // namespace
