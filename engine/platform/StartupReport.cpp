#include "engine/platform/StartupReport.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

StartupReport::Clock::time_point StartupReport::ProcessStart() {
    return Clock::now() - std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(Time::realtimeSinceStartup()));
}

void StartupReport::Mark(std::string_view stage) {
    const Clock::time_point now = Clock::now();
    stages_.emplace_back(stage, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
    totalMs_ = static_cast<double>(Time::realtimeSinceStartup()) * 1000.0;
}

void StartupReport::Finish() {
    if (finished_) return;
    Mark("first frame");
    finished_ = true;
    Log::Info(Text());
}

std::string StartupReport::Text() const {
    std::string text = "Start-up: first frame at " + std::to_string(std::lround(totalMs_)) + " ms (";
    for (size_t i = 0; i < stages_.size(); ++i) {
        if (i > 0) text += ", ";
        text += stages_[i].first + " " + std::to_string(std::lround(stages_[i].second));
    }
    return text + ")";
}

}  // namespace engine
