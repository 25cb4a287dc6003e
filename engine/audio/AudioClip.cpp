#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <system_error>

#include "engine/audio/AudioFormat.h"

namespace engine {
namespace {

std::string Failure(const std::filesystem::path& path, const std::string& reason) {
    return "Cannot load sound \"" + path.string() + "\": " + reason;
}

// A mono file stays mono (the mixer plays it on both sides); anything else becomes stereo.
int ClipChannels(const SDL_AudioSpec& format) {
    return format.channels == 1 ? 1 : audio_format::kChannels;
}

// Converts the whole file in one pass (sample format, channels, rate). SDL's one-shot converter keeps
// every frame; its streaming converter drops the resampler's tail, which would cut clips short.
bool ConvertToClipFormat(const SDL_AudioSpec& format, const Uint8* data, Uint32 bytes,
                         std::vector<std::int16_t>& out, std::string& reason) {
    SDL_AudioCVT cvt;
    const int channels = ClipChannels(format);
    const int built = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                                        static_cast<Uint8>(channels), audio_format::kSampleRate);
    if (built < 0) {
        reason = std::string("unsupported sample format (") + SDL_GetError() + ")";
        return false;
    }
    // SDL converts in one buffer addressed by int.
    if (bytes > static_cast<Uint32>(INT_MAX / cvt.len_mult)) {
        reason = "too long to convert in one piece";
        return false;
    }
    cvt.len = static_cast<int>(bytes);
    // Converted in place in the clip's own samples: a long clip (the music) is held once, not twice.
    const std::size_t room = static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult);
    out.assign((room + sizeof(std::int16_t) - 1) / sizeof(std::int16_t), 0);
    auto* buffer = reinterpret_cast<Uint8*>(out.data());
    std::copy(data, data + bytes, buffer);
    cvt.buf = buffer;
    if (built == 1 && SDL_ConvertAudio(&cvt) != 0) {
        reason = std::string("conversion failed (") + SDL_GetError() + ")";
        return false;
    }
    const std::size_t converted = built == 1 ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    out.resize(converted / sizeof(std::int16_t));
    out.resize(out.size() - out.size() % static_cast<std::size_t>(channels));
    // Resampling leaves spare room behind; most clips convert to just the room they had.
    if (out.capacity() - out.size() > out.size() / 4) out.shrink_to_fit();
    return true;
}

}  // namespace

ClipLoad AudioClip::Load(const std::filesystem::path& path, Content content) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {nullptr, Failure(path, "no such file")};
    if (std::filesystem::is_directory(path, ec))
        return {nullptr, Failure(path, "is a folder, not a WAV file")};

    SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!file) return {nullptr, Failure(path, std::string("cannot open (") + SDL_GetError() + ")")};
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // A file cut short is an error, not a sound that stops early: SDL would otherwise drop the cut part.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    // SDL closes the file itself (freesrc = 1), on failure too.
    if (!SDL_LoadWAV_RW(file, 1, &format, &data, &bytes)) {
        return {nullptr, Failure(path, std::string("not a readable WAV file (") + SDL_GetError() + ")")};
    }
    if (bytes == 0) {
        SDL_FreeWAV(data);
        return {nullptr, Failure(path, "the file holds no samples")};
    }
    const std::string name = path.stem().string();
    // At the mixer's rate the frame count is the file's own, whatever its channels and sample format.
    const std::size_t fileFrames =
        bytes / (static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format.format) / 8) * std::max<Uint8>(format.channels, 1));
    if (content == Content::LengthOnly && format.freq == audio_format::kSampleRate) {
        SDL_FreeWAV(data);
        if (fileFrames == 0) return {nullptr, Failure(path, "the file holds no samples")};
        return {std::shared_ptr<const AudioClip>(new AudioClip(name, fileFrames)), {}};
    }
    std::vector<std::int16_t> samples;
    std::string reason;
    const bool converted = ConvertToClipFormat(format, data, bytes, samples, reason);
    const int channels = ClipChannels(format);
    SDL_FreeWAV(data);
    if (!converted) return {nullptr, Failure(path, reason)};
    if (samples.empty()) return {nullptr, Failure(path, "the file holds no samples")};
    if (content == Content::LengthOnly)
        return {std::shared_ptr<const AudioClip>(new AudioClip(name, samples.size() / channels)), {}};
    return {std::shared_ptr<const AudioClip>(new AudioClip(name, std::move(samples), channels)), {}};
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name,
                                                        const std::vector<float>& stereoSamples) {
    assert(stereoSamples.size() % 2 == 0 &&
           "AudioClip::FromSamples takes left/right pairs: pass an even count");
    std::vector<std::int16_t> samples(stereoSamples.size() - stereoSamples.size() % 2);
    std::transform(stereoSamples.begin(), stereoSamples.begin() + static_cast<std::ptrdiff_t>(samples.size()),
                   samples.begin(), audio_format::FromFloat);
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples), 2));
}

double AudioClip::Seconds() const {
    return audio_format::FramesToSeconds(Frames());
}

}  // namespace engine
