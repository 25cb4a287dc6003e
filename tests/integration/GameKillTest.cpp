// The real game killed with SIGKILL at random moments while it plays and saves: after every kill the
// store parses, and its record is the last save that run traced, or the save after it (a kill between
// the commit and its trace line), never a torn, empty or older one. A run that traced no save has its
// starting record in place of a traced one: the previous run may have been killed after a commit it
// never traced, so the trace alone can lag the disk by a save per killed run. A failure replays with
// the seed the test prints (MATCHFALL_KILL_SEED).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/save/PlayerData.h"
#include "tests/support/GameProgram.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Saved {
    int level = 0, coins = 0;
};

// One game after another on the same folder and trace, each killed after its own random delay.
struct Lane {
    fs::path folder;
    std::optional<Saved> lastSeen;  // the record found after the previous kill: what the next run starts from
    std::uintmax_t traceStart = 0;  // where the running game's trace lines begin
};

pid_t StartGame(const Lane& lane, uint64_t seed) {
    const std::string seedText = std::to_string(seed), folder = lane.folder.string(),
                      trace = (lane.folder / "trace.jsonl").string();
    std::vector<std::string> args = testing_support::GameCommand({"--headless", "--autoplay", "--levels", "100000",
                                                                  "--seed", seedText, "--data-dir", folder,
                                                                  "--trace", trace});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The last save one run traced: its lines begin at `start`. A kill can cut the line being written; a
// cut line is no event.
std::optional<Saved> LastTracedSave(const fs::path& trace, std::uintmax_t start = 0) {
    std::ifstream in(trace);
    in.seekg(static_cast<std::streamoff>(start));
    std::optional<Saved> last;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == "saved")
            last = Saved{event["level"].get<int>(), event["coins"].get<int>()};
    }
    return last;
}

// What the store on disk holds, checked as the next start would read it; a message when it is unusable.
std::optional<Saved> StoredRecord(const fs::path& folder, std::string& problem) {
    const fs::path file = folder / "prefs.json";
    if (!fs::exists(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto values = engine::Prefs::ParseText(text.str());
    if (!values) {
        problem = "prefs.json does not parse: '" + text.str() + "'";
        return std::nullopt;
    }
    // Other keys (the tutorial's flags) may be stored before the record's first save.
    const auto entry = values->find("PlayerData");
    if (entry == values->end()) return std::nullopt;
    const std::string* stored = std::get_if<std::string>(&entry->second);
    const std::optional<game::PlayerData> record = stored ? game::PlayerData::GetData(*stored) : std::nullopt;
    if (!record || record->ToJson() != *stored) {
        problem = "the record is not one the game writes: '" + text.str() + "'";
        return std::nullopt;
    }
    return Saved{record->Level, record->Coins};
}

TEST(GameKill, EveryKillLeavesTheLastSavedRecordOrTheOneAfterIt) {
    engine::Log::SetEcho(false);
    const char* given = std::getenv("MATCHFALL_KILL_SEED");
    const uint64_t seed = given ? std::strtoull(given, nullptr, 10)
                                : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::printf("kill timing seed %llu (MATCHFALL_KILL_SEED=%llu replays it)\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(seed));
    SCOPED_TRACE("kill timing seed " + std::to_string(seed));
    std::mt19937_64 random(seed);

    constexpr int kLanes = 4, kKills = 200;
    char pattern[] = "/tmp/matchfall-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    std::vector<Lane> lanes(kLanes);
    for (int i = 0; i < kLanes; ++i) {
        lanes[i].folder = root / std::to_string(i);
        fs::create_directories(lanes[i].folder);
    }
    // How long this build takes to start and finish its first level's save (the sanitizer build is
    // slower): kills then fall anywhere in twice that, through start-up and the first levels' saves.
    const fs::path warmUp = root / "warm-up";
    fs::create_directories(warmUp);
    const auto warmUpStart = std::chrono::steady_clock::now();
    const pid_t first = StartGame(Lane{warmUp, {}}, seed % 1000000);
    ASSERT_GT(first, 0);
    while (!LastTracedSave(warmUp / "trace.jsonl") &&
           std::chrono::steady_clock::now() - warmUpStart < std::chrono::seconds(120))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto firstSave = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - warmUpStart);
    ::kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    ASSERT_TRUE(LastTracedSave(warmUp / "trace.jsonl")) << "the game saved nothing in two minutes";
    std::uniform_int_distribution<int> delayMs(20, std::max(500, 2 * static_cast<int>(firstSave.count())));

    int kills = 0, withRecord = 0;
    while (kills < kKills) {
        std::vector<pid_t> games;
        for (Lane& lane : lanes) {
            std::error_code noTraceYet;
            lane.traceStart = fs::file_size(lane.folder / "trace.jsonl", noTraceYet);
            if (noTraceYet) lane.traceStart = 0;
            games.push_back(StartGame(lane, random() % 1000000));
        }
        const auto started = std::chrono::steady_clock::now();
        std::vector<int> delays;
        for (int i = 0; i < kLanes; ++i) delays.push_back(delayMs(random));
        for (int i = 0; i < kLanes; ++i) {
            ASSERT_GT(games[i], 0) << "the game did not start";
            std::this_thread::sleep_until(started + std::chrono::milliseconds(delays[i]));
            ::kill(games[i], SIGKILL);
        }
        for (int i = 0; i < kLanes; ++i) {
            int status = 0;
            ASSERT_EQ(waitpid(games[i], &status, 0), games[i]);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself with status " << status;
            Lane& lane = lanes[i];
            std::string problem;
            const std::optional<Saved> stored = StoredRecord(lane.folder, problem);
            ASSERT_TRUE(problem.empty()) << "kill " << kills << ": " << problem;
            const std::optional<Saved> traced = LastTracedSave(lane.folder / "trace.jsonl", lane.traceStart);
            ++kills;
            if (!stored) {
                // Killed before the folder's first save finished.
                ASSERT_FALSE(traced || lane.lastSeen) << "kill " << kills << ": the saved record is gone";
                continue;
            }
            ++withRecord;
            // What the game last knew to be stored: this run's last traced save, else the record it started
            // from (a new record on a new folder).
            const game::PlayerData fresh;
            const Saved known = traced ? *traced : lane.lastSeen.value_or(Saved{fresh.Level, fresh.Coins});
            // That record or the save after it: of the same level or the next.
            const bool lastOrNext = stored->level == known.level || stored->level == known.level + 1;
            EXPECT_TRUE(lastOrNext) << "kill " << kills << ": level " << stored->level << " coins " << stored->coins
                                    << " on disk, level " << known.level << " coins " << known.coins
                                    << (traced ? " last traced by this run" : " when this run started");
            if (lane.lastSeen) {
                EXPECT_GE(stored->level, lane.lastSeen->level) << "kill " << kills << ": an older record came back";
            }
            lane.lastSeen = stored;
        }
    }
    std::printf("%d of %d kills found a saved record to check\n", withRecord, kills);
    // The kills fell among saves, not only before the first one.
    EXPECT_GT(withRecord, kKills / 2);
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
