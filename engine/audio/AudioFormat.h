// The sample formats of the audio layer: clips hold 16-bit samples at 44100 Hz, mono or interleaved
// stereo (converted when they load, half the memory of float samples; a mono file stays mono, played on
// both sides: the music alone is 2.4 MB instead of 4.8), and the mixer sums its voices in 32-bit float
// stereo. Mixing therefore never resamples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine::audio_format {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;
// A clip sample of 32768 would be full scale; the mixer multiplies by this.
inline constexpr float kSampleScale = 1.0f / 32768.0f;

inline constexpr double FramesToSeconds(std::size_t frames) {
    return static_cast<double>(frames) / kSampleRate;
}

inline float ToFloat(std::int16_t sample) {
    return static_cast<float>(sample) * kSampleScale;
}

// The nearest clip sample, clamped to the 16-bit range.
inline std::int16_t FromFloat(float value) {
    const float scaled = std::round(value * 32768.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace engine::audio_format
