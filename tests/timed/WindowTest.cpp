// The desktop window as a player meets it, on a 1280 × 1024 X screen (Xvfb): the first window fits
// the display, a landscape window keeps the portrait picture between bars, F11 draws at the full
// screen's size, a paused window uses little CPU, and SIGTERM or SIGINT ends a running game at once
// with exit code 0, windowed or headless.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FreshFolder.h"
#include "tests/support/GameProgram.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// The sanitizers and an emulator make every frame and the teardown several times slower; the bounds
// are for the game as it ships on its own CPU. Emulated, the software renderer shades every pixel in
// emulated code: one windowed frame takes seconds, and a stop waits for the frame being drawn, so there
// the bound only says that the stop comes at a frame's end, not after a timeout. A paused frame costs
// many times its CPU too (the renderer's threads are emulated), so that is judged natively only.
using testing_support::kEmulated;
using testing_support::kWaitScale;
#if defined(__SANITIZE_ADDRESS__)
constexpr double kStopBound = 2.0;
constexpr int kPausedCpuBound = 60;
#else
constexpr int kPausedCpuBound = 35;
constexpr double kStopBound = kEmulated ? 10.0 : 0.5;
#endif
// How long a stopped game may take before the test kills it as hung.
constexpr std::chrono::seconds kStopWait{5 * kWaitScale};

bool Have(const char* program) { return Capture(std::string("command -v ") + program).size() > 0; }

TEST(Window, FitsTheDisplayKeepsItsShapeGoesFullScreenAndRestsWhilePaused) {
    for (const char* tool : {"xvfb-run", "xdotool", "xwd"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    const fs::path data = testing_support::FreshFolder("window", "session");
    const std::string output = Capture("xvfb-run -a -s '-screen 0 1280x1024x24' " MATCHFALL_SOURCE_DIR
                                       "/tests/timed/window-session.sh '" +
                                       testing_support::GameProgram() + "' " + data.string() + " " +
                                       std::to_string(kWaitScale) + " 2>&1");
    std::multimap<std::string, std::string> seen;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (const size_t space = line.find(' '); space != std::string::npos)
            seen.emplace(line.substr(0, space), line.substr(space + 1));
    const auto one = [&](const std::string& key) {
        const auto it = seen.find(key);
        return it == seen.end() ? std::string("(none)") : it->second;
    };
    ASSERT_EQ(one("screen"), "1280x1024") << output;
    // The largest 9:16 window within 90 % of the screen's 1024 rows.
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(one("first").c_str(), "%dx%d", &w, &h), 2) << output;
    EXPECT_LE(h, 1024 * 9 / 10);
    EXPECT_GE(h, 1024 * 9 / 10 - 2);
    EXPECT_LT(w, h);
    // Landscape and full screen: the picture keeps the canvas's shape, centred between bars, at the
    // size the window has.
    std::vector<std::string> pictures;
    for (auto [it, end] = seen.equal_range("picture"); it != end; ++it) pictures.push_back(it->second);
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "1280x720 405x720 at 437,0"), pictures.end()) << output;
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "1280x1024 576x1024 at 352,0"), pictures.end()) << output;
    EXPECT_EQ(one("paused"), "yes") << output;
    // Paused, the window draws a few frames a second from the last scene image: about 15 % of one core
    // over 5 s on the software renderer, under 35 % on a machine busy with other work (it drew at
    // 50-70 % of a core before, and a running game takes more than one core).
    if (!kEmulated) {
        EXPECT_LT(std::stoi(one("paused-cpu-percent") == "(none)" ? "100" : one("paused-cpu-percent")),
                  kPausedCpuBound)
            << output;
    }
    // How fast it ends is the next test's business; here it must end the normal way.
    EXPECT_EQ(one("exit"), "0") << output;
}

struct Stop {
    const char* what;
    int signal;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  // added to the test's own
};

struct Stopped {
    bool exited = false;  // by its own exit, not by the signal
    int code = -1;
    double seconds = 0;  // from the signal to the end of the process
    std::string fault;   // what went wrong before the signal could be sent, or after
};

// Starts the game, waits until its first round has dealt pictures (however long the start took),
// sends the signal and times the end.
Stopped StopRunningGame(const Stop& stop, const fs::path& data) {
    Stopped out;
    const fs::path trace = data / (std::to_string(stop.signal) + stop.arguments.front() + ".jsonl");
    fs::remove(trace);
    std::vector<std::string> arguments = {"--data-dir", data.string(), "--seed", "3", "--trace", trace.string()};
    arguments.insert(arguments.end(), stop.arguments.begin(), stop.arguments.end());
    std::vector<std::string> args = testing_support::GameCommand(arguments);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0 || stop.environment.empty()) env.emplace_back(*e);
    env.insert(env.end(), stop.environment.begin(), stop.environment.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        out.fault = "cannot start the game";
        return out;
    }
    const auto started = std::chrono::steady_clock::now();
    const auto dealt = [&] {
        std::ifstream in(trace);
        return std::string(std::istreambuf_iterator<char>(in), {}).find("pictures_dealt") != std::string::npos;
    };
    while (!dealt() && std::chrono::steady_clock::now() - started < std::chrono::seconds(30 * kWaitScale))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != 0) {
        out.fault = "the game ended on its own";
        return out;
    }
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, stop.signal);
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - sent < kStopWait)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        out.fault = "still running " + std::to_string(kStopWait.count()) + " s after the signal";
        return out;
    }
    out.exited = WIFEXITED(status);
    out.code = out.exited ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(Window, ASignalEndsARunningGameWithinHalfASecondWithExitZero) {
    const fs::path data = testing_support::FreshFolder("window", "signal");
    const std::vector<Stop> stops = {
        {"SIGTERM, headless", SIGTERM, {"--headless", "--autoplay"}, {}},
        {"SIGINT, headless", SIGINT, {"--headless", "--autoplay"}, {}},
        {"SIGTERM, windowed", SIGTERM, {"--autoplay"}, {"DISPLAY="}},
        {"SIGINT, windowed", SIGINT, {"--autoplay"}, {"DISPLAY="}},
    };
    for (const Stop& stop : stops) {
        // Every stop must end the game the normal way; the time is the best of three, since a machine
        // busy with other work can stall any single frame or teardown past the bound.
        double best = 1e9;
        for (int attempt = 0; attempt < 3 && best > kStopBound; ++attempt) {
            const Stopped stopped = StopRunningGame(stop, data);
            ASSERT_EQ(stopped.fault, "") << stop.what;
            EXPECT_TRUE(stopped.exited) << stop.what << ": ended by the signal itself";
            EXPECT_EQ(stopped.code, 0) << stop.what;
            best = std::min(best, stopped.seconds);
        }
        EXPECT_LE(best, kStopBound) << stop.what;
    }
}

}  // namespace
