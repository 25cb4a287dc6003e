// The one sample format the mixer works in: interleaved 32-bit float stereo at 44100 Hz.
// Clips are converted to it when they load, so mixing never converts or resamples.
#pragma once

#include <cstddef>

namespace engine::audio_format {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

inline constexpr double FramesToSeconds(std::size_t frames) {
    return static_cast<double>(frames) / kSampleRate;
}

}  // namespace engine::audio_format
