// A sound clip in the clips' sample format (see AudioFormat.h), immutable once made and shared by every
// voice that plays it. Load reads a WAV file of any format SDL understands and converts it; a failed load
// returns an empty result whose error names the file and says what was wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

struct ClipLoad {
    // Set on success.
    std::shared_ptr<const AudioClip> clip;
    // Set on failure: the file's path and the reason.
    std::string error;

    explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
public:
    // Reads and converts a WAV file; the clip is named after the file's stem ("kick1" for kick1.wav).
    static ClipLoad Load(const std::filesystem::path& path);
    // A clip from interleaved stereo samples in [-1, 1] at the mixer's rate (each to the nearest 16-bit
    // sample).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                        const std::vector<float>& stereoSamples);

    const std::string& Name() const { return name_; }
    std::size_t Frames() const { return samples_.size() / 2; }
    double Seconds() const;
    // Interleaved left/right pairs, Frames() of them (see audio_format::ToFloat).
    const std::vector<std::int16_t>& Samples() const { return samples_; }

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    // The name the game looks the clip up by.
    const std::string name_;
    // Never empty for a loaded clip; even length (left/right pairs).
    const std::vector<std::int16_t> samples_;
};

}  // namespace engine
