// Progress lasts: what an autoplayed run wins is in prefs.json when it ends (level 1 + the wins, the coins
// its trace reports), the next run on the same folder goes on from there, and a run killed outright right
// after a reward was collected keeps that reward.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FreshFolder.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<json> TraceEvents(const fs::path& trace, const std::string& name = {}) {
    std::vector<json> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.back() != '}') continue;  // a line still being written
        json event = json::parse(line);
        if (name.empty() || event["event"] == name) out.push_back(std::move(event));
    }
    return out;
}

// The saved player record in a data folder.
json StoredRecord(const fs::path& data) {
    const json prefs = json::parse(testing_support::ReadFile(data / "prefs.json"));
    return json::parse(prefs.at("PlayerData").get<std::string>());
}

int RunGame(const std::string& arguments) {
    const std::string command = testing_support::GameProgram() + " " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SumOfCoinDeltas(const fs::path& trace) {
    int sum = 0;
    for (const json& e : TraceEvents(trace, "coins")) sum += e["delta"].get<int>();
    return sum;
}

TEST(ProgressLasts, ARunsWinsAndCoinsAreStoredAndTheNextRunGoesOnFromThem) {
    const fs::path data = testing_support::FreshFolder("progress", "runs");
    const std::string common = " --headless --autoplay --seed 3 --data-dir " + data.string();
    ASSERT_EQ(RunGame("--levels 7 --trace " + (data / "first.jsonl").string() + common), 0);
    const fs::path first = data / "first.jsonl";
    const int wins = static_cast<int>(TraceEvents(first, "level_completed").size());
    EXPECT_EQ(static_cast<int>(TraceEvents(first, "level_completed").size() + TraceEvents(first, "level_failed").size()), 7);
    EXPECT_GT(wins, 0);
    const json record = StoredRecord(data);
    EXPECT_EQ(record["Level"], 1 + wins);
    EXPECT_EQ(record["Coins"], SumOfCoinDeltas(first));
    EXPECT_GT(record["Coins"].get<int>(), 0);

    const fs::path second = data / "second.jsonl";
    ASSERT_EQ(RunGame("--levels 2 --trace " + second.string() + common), 0);
    const std::vector<json> prepared = TraceEvents(second, "level_prepared");
    ASSERT_FALSE(prepared.empty());
    EXPECT_EQ(prepared[0]["level"], record["Level"]);
    const json after = StoredRecord(data);
    EXPECT_EQ(after["Coins"], record["Coins"].get<int>() + SumOfCoinDeltas(second));
    EXPECT_EQ(after["Level"],
              record["Level"].get<int>() + static_cast<int>(TraceEvents(second, "level_completed").size()));
}

TEST(ProgressLasts, ARunKilledRightAfterACollectKeepsIt) {
    const fs::path data = testing_support::FreshFolder("progress", "killed");
    const fs::path trace = data / "trace.jsonl";
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // No --levels: the run would go on; only the kill ends it.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        testing_support::ExecGame(
            {"--headless", "--autoplay", "--seed", "3", "--data-dir", data.string(), "--trace", trace.string()});
    }
    std::vector<json> collected;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (collected.empty() && std::chrono::steady_clock::now() < giveUp) {
        collected = TraceEvents(trace, "coins");
        if (collected.empty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_FALSE(collected.empty()) << "no reward was collected within a minute";
    EXPECT_TRUE(WIFSIGNALED(status));
    const json record = StoredRecord(data);
    EXPECT_GE(record["Coins"].get<int>(), collected[0]["coins"].get<int>());
    EXPECT_GE(record["Level"].get<int>(), 2);  // the first reward comes with the first win's level raise
}

}  // namespace
