// One frame of the game's 60 Hz step, the time tests advance a world by.
#pragma once

namespace testing_support {

inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace testing_support
