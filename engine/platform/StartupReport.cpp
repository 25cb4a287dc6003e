/*
 * Records start-up stages one after another, each with its wall time and its main-thread CPU time,
 * and puts them in one log line. Each Mark measures from the mark before and then moves both
 * reference clocks forward, so stages neither overlap nor leave gaps.
 */
#include "engine/platform/StartupReport.h"

#include <time.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Now less the seconds already run gives the start instant; last_ begins there, so the first stage
// includes what ran before this object existed.
StartupReport::Clock::time_point StartupReport::ProcessStart() {
    return Clock::now() - std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(Time::realtimeSinceStartup()));
}

double StartupReport::ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void StartupReport::Mark(std::string_view stage) {
    const Clock::time_point now = Clock::now();
    const double cpu = ThreadCpuMs();
    stages_.push_back({std::string(stage), std::chrono::duration<double, std::milli>(now - last_).count(),
                       cpu - lastCpuMs_});
    last_ = now;
    lastCpuMs_ = cpu;
    totalMs_ = static_cast<double>(Time::realtimeSinceStartup()) * 1000.0;
}

void StartupReport::Finish(std::string_view lastStage) {
    // Returning before Mark keeps a second call from adding a stage after the report.
    if (finished_) return;
    Mark(lastStage);
    finished_ = true;
    Log::Info(Text());
}

std::string StartupReport::Text() const {
    // The member pointer chooses wall or CPU time. Stages are rounded singly, so they may not add
    // up to the rounded total.
    const auto list = [this](double Stage::*ms) {
        std::string text;
        for (const Stage& stage : stages_)
            text += (text.empty() ? "" : ", ") + stage.name + " " + std::to_string(std::lround(stage.*ms));
        return text;
    };
    double cpuMs = 0;
    for (const Stage& stage : stages_) cpuMs += stage.cpuMs;
    return "Start-up: first frame at " + std::to_string(std::lround(totalMs_)) + " ms (" + list(&Stage::wallMs) +
           "); main thread cpu " + std::to_string(std::lround(cpuMs)) + " ms (" + list(&Stage::cpuMs) + ")";
}

}  // namespace engine
