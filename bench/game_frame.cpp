// The whole game headless, simulation only (no window, GL or audio device), as the program runs it:
//   BM_GameFrame6x6: one 1/60 s frame of a round on a 6 × 6 board with all 35 bots roaming and the player
//     standing (goal: median at most 1.0 ms on one core). Only frames with all 35 bots on the board are
//     timed: once one falls, the scene is made again on the next seed.
//   BM_LevelsByBoard: thirty levels from level 11 on (where every board size comes up) played by the
//     built-in player on each of three seeds; game seconds simulated per wall second on each board size
//     (goals: at least 1000× on 3 × 3, at least 200× on 6 × 6) and overall, the game seconds played, the
//     average bodies, awake bodies and touching pairs per board size, and the frame times over every
//     frame, level preparations and level ends included: median, 99th percentile and maximum (goals: at
//     most 1 ms and 4 ms), on the wall clock and on the thread's own clock (cpu_*); and the same for
//     the frames that prepare a level (setup_*: the continue from a level's end, board, skins and bots).
//     process_peak_rss_MB is the process's peak resident memory after the first seed's run, earlier
//     benchmarks of the same run included (run this one alone for the game's own, or measure the
//     program: /usr/bin/time -v matchfall --headless ...). Levels play out differently after
//     any change to the simulation, so compare the fixed frame above, or best-of-several runs.
//   BM_FirstLevel3x3: level 1 (3 × 3, 8 bots) played by the built-in player on twelve seeds: the same
//     game on every run while the simulation is unchanged, so its instruction count compares changes
//     (valgrind --tool=callgrind --toggle-collect='engine::World::Frame*' ... --benchmark_filter=First).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "game/characters/AutoPilot.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSession.h"
#include "game/save/PlayerData.h"
#include "game/screens/GuideManagerPanle.h"
#include "game/screens/ScreenPilot.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

// The program's application and session on the shipped content, in a preference store of its own where
// the tutorial was already seen.
class Game {
public:
    explicit Game(uint64_t seed, std::optional<int> levels = std::nullopt,
                  std::optional<int> level = std::nullopt) {
        engine::Log::SetEcho(false);
        folder_ = std::filesystem::temp_directory_path() / ("matchfall-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        engine::Prefs::Instance().Open(folder_);
        engine::Prefs::Instance().SetInt(game::GuideManagerPanle::kGuideRunKey, 1);
        engine::Prefs::Instance().SetInt(game::GuideManagerPanle::kGuidePosHintKey, 1);
        game::PlayerData::DiscardLoadedForTests();
        engine::Random::Seed(seed);
        engine::ApplicationOptions options;
        options.headless = true;
        app_ = std::make_unique<engine::Application>(options);
        if (const std::string failed = app_->Start(); !failed.empty()) error_ = failed;
        game::SessionOptions session;
        session.contentRoot = engine::Application::ContentRoot().parent_path();
        session.levels = levels;
        session.level = level;
        session_ = std::make_unique<game::GameSession>(app_->world(), session);
        if (const engine::ContentErrors errors = session_->Start(); !errors.empty())
            error_ = engine::Describe(errors);
    }
    ~Game() {
        session_.reset();
        app_.reset();
        std::filesystem::remove_all(folder_);
    }
    const std::string& error() const { return error_; }
    engine::World& world() { return app_->world(); }
    game::GameSession& session() { return *session_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<game::GameSession> session_;
    std::string error_;
};

// The program's --autoplay: the built-in player, and the taps on the screens' buttons between levels.
void AddPilots(engine::World& world) {
    engine::GameObject& pilot = world.CreateObject("AutoPilot");
    pilot.AddComponent<game::AutoPilot>();
    pilot.AddComponent<game::ScreenPilot>();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

constexpr int kAllBots = 35;

// A round on the largest board in test mode: all bots, and a run phase that never ends, so that the bots
// roam the whole board; after two seconds they are spread over it.
std::unique_ptr<Game> RoamingBoard(uint64_t seed) {
    auto game = std::make_unique<Game>(seed);
    if (!game->error().empty()) return game;
    game::GameManager& manager = *game::GameManager::instance;
    manager.test = true;
    manager.testEncmyAmount = kAllBots;
    // The level again in test mode, started as the main page's button starts it.
    manager.ReadyScene();
    manager.StartGame();
    for (int i = 0; i < 120; ++i) game->world().Frame(kFrame);
    return game;
}

void BM_GameFrame6x6(benchmark::State& state) {
    uint64_t seed = 7;
    std::unique_ptr<Game> game = RoamingBoard(seed);
    if (!game->error().empty()) {
        state.SkipWithError(game->error().c_str());
        return;
    }
    std::vector<double> frames;
    double bots = 0;
    int scenes = 1;
    for (auto _ : state) {
        while (game::GameManager::instance->currentEnemy.size() < kAllBots) {
            game.reset();
            game = RoamingBoard(++seed);
            ++scenes;
        }
        bots += static_cast<double>(game::GameManager::instance->currentEnemy.size());
        const Clock::time_point start = Clock::now();
        game->world().Frame(kFrame);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2] * 1e6;
    state.counters["p90_us"] = frames[frames.size() * 9 / 10] * 1e6;
    state.counters["bots"] = bots / static_cast<double>(frames.size());
    state.counters["scenes"] = scenes;
    state.counters["bodies"] = engine::PhysicsWorld::Find(game->world())->bodyCount();
}
BENCHMARK(BM_GameFrame6x6)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The count, median and maximum of a set of frame times, as counters <name>_frames, _median_us, _max_us.
void Spread(benchmark::State& state, const std::string& name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters[name + "_frames"] = static_cast<double>(times.size());
    if (times.empty()) return;
    state.counters[name + "_median_us"] = times[times.size() / 2] * 1e6;
    state.counters[name + "_max_us"] = times.back() * 1e6;
}

// How a level plays out (kicks, falls, how long ragdolls fly) turns on the smallest change to the
// simulation, and a kicked ragdoll costs about a whole frame more: three seeded runs even that out.
constexpr uint64_t kLevelSeeds[] = {4, 7, 11};

void BM_LevelsByBoard(benchmark::State& state) {
    for (auto _ : state) {
        // Wall time and game time of every frame, by the board size of the level being played.
        std::map<int, double> wall, simulated, bodies, awake, pairs;
        std::vector<double> frames, frameCpu, setup, setupCpu;
        double peakOfOneRun = 0;
        for (const uint64_t seed : kLevelSeeds) {
            Game game(seed, 30, 11);
            if (!game.error().empty()) {
                state.SkipWithError(game.error().c_str());
                return;
            }
            AddPilots(game.world());
            const engine::PhysicsWorld& physics = *engine::PhysicsWorld::Find(game.world());
            while (!game.session().Finished()) {
                const game::GameManager& manager = *game::GameManager::instance;
                const int side = manager.boardLayoutTypeKey;
                const bool levelOver = manager.gameState == game::GameState::RoundOver;
                const Clock::time_point start = Clock::now();
                const double cpuStart = ThreadCpuSeconds();
                game.world().Frame(kFrame);
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                frameCpu.push_back(ThreadCpuSeconds() - cpuStart);
                wall[side] += seconds;
                frames.push_back(seconds);
                // Only preparing the next level leaves a finished level.
                if (levelOver && manager.gameState == game::GameState::Idle) {
                    setup.push_back(seconds);
                    setupCpu.push_back(frameCpu.back());
                }
                simulated[side] += kFrame;
                bodies[side] += physics.bodyCount() * kFrame;
                awake[side] += physics.awakeBodyCount() * kFrame;
                pairs[side] += physics.touchingPairCount() * kFrame;
            }
            if (peakOfOneRun == 0) peakOfOneRun = PeakResidentMegabytes();
        }
        for (const auto& [side, seconds] : simulated) {
            const std::string board = std::to_string(side) + "x" + std::to_string(side);
            state.counters["bodies_" + board] = bodies[side] / seconds;
            state.counters["awake_" + board] = awake[side] / seconds;
            state.counters["pairs_" + board] = pairs[side] / seconds;
        }
        for (const auto& [side, seconds] : wall)
            state.counters["speed_" + std::to_string(side) + "x" + std::to_string(side)] =
                simulated[side] / seconds;
        double gameSeconds = 0, wallSeconds = 0;
        for (const auto& [side, seconds] : simulated) gameSeconds += seconds, wallSeconds += wall[side];
        state.counters["speed_all"] = gameSeconds / wallSeconds;
        state.counters["game_s"] = gameSeconds;
        state.counters["process_peak_rss_MB"] = peakOfOneRun;
        std::sort(frames.begin(), frames.end());
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["frame_median_us"] = frames[frames.size() / 2] * 1e6;
        state.counters["frame_p99_us"] = frames[frames.size() * 99 / 100] * 1e6;
        state.counters["frame_max_us"] = frames.back() * 1e6;
        // The same on the thread's own clock: on a busy machine the wall clock also counts the time the
        // thread waited for its core.
        std::sort(frameCpu.begin(), frameCpu.end());
        state.counters["cpu_median_us"] = frameCpu[frameCpu.size() / 2] * 1e6;
        state.counters["cpu_p99_us"] = frameCpu[frameCpu.size() * 99 / 100] * 1e6;
        state.counters["cpu_max_us"] = frameCpu.back() * 1e6;
        Spread(state, "setup", setup);
        Spread(state, "setup_cpu", setupCpu);
    }
}
BENCHMARK(BM_LevelsByBoard)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FirstLevel3x3(benchmark::State& state) {
    for (auto _ : state) {
        double wall = 0, simulated = 0;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            Game game(seed, 1, 1);
            AddPilots(game.world());
            while (!game.session().Finished()) {
                const Clock::time_point start = Clock::now();
                game.world().Frame(kFrame);
                wall += std::chrono::duration<double>(Clock::now() - start).count();
                simulated += kFrame;
            }
        }
        state.counters["speed_3x3"] = simulated / wall;
        state.counters["game_s"] = simulated;
    }
}
BENCHMARK(BM_FirstLevel3x3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
