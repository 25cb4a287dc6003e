// Where a start's time goes: the stages from the process's start to its first frame on screen (or, headless,
// its first frame stepped), each timed on the main thread as it ends, and written to the log in one line
// once the first frame is done, e.g. "Start-up: first frame at 212 ms (window 41, pictures 2, ...); main
// thread cpu 180 ms (window 30, ...)": on a busy machine the thread's own clock shows its work alone.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StartupReport {
public:
    using Clock = std::chrono::steady_clock;

    // The stage that has just ended, named; its time is the one since the previous mark.
    void Mark(std::string_view stage);
    // The first frame is done, its last stage so named: logs the report, once.
    void Finish(std::string_view lastStage);
    bool finished() const { return finished_; }
    // The report so far; the total counts from the process's start.
    std::string Text() const;

private:
    static Clock::time_point ProcessStart();
    static double ThreadCpuMs();
    struct Stage {
        std::string name;
        double wallMs, cpuMs;
    };
    std::vector<Stage> stages_;
    Clock::time_point last_ = ProcessStart();
    double lastCpuMs_ = 0;  // the main thread's clock at the previous mark (from its start)
    double totalMs_ = 0;
    bool finished_ = false;
};

}  // namespace engine
