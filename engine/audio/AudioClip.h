// A sound clip in the clips' sample format (see AudioFormat.h), immutable once made and shared by every
// voice that plays it. Load reads a WAV file of any format SDL understands and converts it; a failed load
// returns an empty result whose error names the file and says what was wrong. A clip loaded for its length
// only (a run that never opens a device) keeps no samples: it plays silently for as long as it lasts.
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
    enum class Content { Samples, LengthOnly };
    static ClipLoad Load(const std::filesystem::path& path, Content content = Content::Samples);
    // A clip from interleaved stereo samples in [-1, 1] at the mixer's rate (each to the nearest 16-bit
    // sample).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                        const std::vector<float>& stereoSamples);

    const std::string& Name() const { return name_; }
    std::size_t Frames() const { return frames_; }
    double Seconds() const;
    // Frames() frames of Channels() samples each: one (mono, heard on both sides) or a left/right pair
    // (see audio_format::ToFloat); none for a clip loaded for its length only.
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    int Channels() const { return channels_; }
    bool HasSamples() const { return !samples_.empty(); }

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels)
        : name_(std::move(name)), samples_(std::move(samples)), channels_(channels),
          frames_(samples_.size() / static_cast<std::size_t>(channels)) {}
    AudioClip(std::string name, std::size_t frames) : name_(std::move(name)), frames_(frames) {}

    // The name the game looks the clip up by.
    const std::string name_;
    // A whole number of frames; empty only for a clip loaded for its length.
    const std::vector<std::int16_t> samples_;
    const int channels_ = 2;
    // Never 0 for a loaded clip.
    const std::size_t frames_;
};

}  // namespace engine
