// The clock of the game as components read it: game time, frame time, fixed time 0.02 s, real time.
// The world advances it; during fixed steps DeltaTime() answers the fixed step, as game code expects.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    static float time() { return static_cast<float>(time_); }          // game seconds at the start of this frame
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    static float unscaledDeltaTime() { return deltaTime_; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float realtimeSinceStartup();                                  // wall seconds since the process began
    static int64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

private:
    friend class World;
    static inline double time_ = 0;
    static inline double fixedTime_ = 0;
    static inline float deltaTime_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
