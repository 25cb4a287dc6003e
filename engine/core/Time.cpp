/*
 * Measures real seconds on a steady clock, starting from this file's static initialisation.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {
namespace {
const auto processStart = std::chrono::steady_clock::now();
}

float Time::realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - processStart).count();
}

}  // namespace engine
