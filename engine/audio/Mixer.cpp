/*
 * Sums the playing voices into a float stereo stream. With a device, SDL pulls buffers through
 * DeviceCallback and Render; without one, Advance only counts the voices forward. Both paths move
 * each voice's frame and erase voices that ended, so a sound lasts equally long either way. SDL's
 * audio thread shares the voice list with the callers, so the methods that use it lock mutex_,
 * while Find, Skip and MixInto rely on their caller holding it.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// About 23 ms at 44100 Hz: short enough for a kick to land on its frame, long enough for phones.
constexpr Uint16 kDeviceBufferFrames = 1024;

// Linear up to the knee, then bending smoothly toward full scale: music and an effect peaking together
// round off instead of clipping harshly.
float SoftLimit(float x) {
    constexpr float kKnee = 0.8f;
    const float magnitude = std::fabs(x);
    if (magnitude <= kKnee) return x;
    // The slope is 1 on both sides of the knee, so the curve has no corner there. An input of 1.0
    // comes out near 0.95, and louder sums approach 1; copysign restores the sign fabs removed.
    return std::copysign(kKnee + (1 - kKnee) * std::tanh((magnitude - kKnee) / (1 - kKnee)), x);
}

// Shared by the const and mutable lookups; the voice list is short, so a scan is the fastest way.
template <class Voices>
auto FindVoice(Voices& voices, VoiceId id) -> decltype(voices.data()) {
    // The pointer holds only until the list next changes, since adding or erasing can move the
    // voices.
    auto it = std::find_if(voices.begin(), voices.end(), [id](const auto& v) { return v.id == id; });
    return it != voices.end() ? &*it : nullptr;
}

}  // namespace

Mixer& Mixer::Shared() {
    static Mixer mixer;
    return mixer;
}

Mixer::~Mixer() {
    CloseDevice();
}

bool Mixer::OpenDevice() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio driver did not start (") + SDL_GetError() +
                     "); sounds play silently");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = audio_format::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = audio_format::kChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &Mixer::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the device's own format behind the callback.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Log::Warning(std::string("Audio device did not open (") + SDL_GetError() + "); sounds play silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        // Null-mode leftovers must not shift the device's timeline.
        std::lock_guard lock(mutex_);
        pendingFrames_ = 0;
    }
    // SDL opens a device paused, so the callback first runs after this call.
    SDL_PauseAudioDevice(device, 0);
    device_ = device;
    Log::Info(std::string("Audio device open on driver ") + SDL_GetCurrentAudioDriver());
    return true;
}

void Mixer::OpenDeviceInBackground() {
    // The thread stays joinable after it finishes, even if opening failed, so another attempt
    // starts only once CloseDevice has joined it.
    if (device_ || opener_.joinable()) return;
    opener_ = std::thread([this] { OpenDevice(); });
}

void Mixer::CloseDevice() {
    // Join first: the opener may still be about to set device_, which the next check has to see.
    if (opener_.joinable()) opener_.join();
    if (!device_) return;
    // Returns only after the callback has finished its last buffer.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    if (!clip || clip->Frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    // At the limit the oldest voice that does not loop makes room, so an effect goes before the
    // music. Only when all voices loop is the oldest loop dropped.
    if (voices_.size() >= kMaxVoices) {
        auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        voices_.erase(victim != voices_.end() ? victim : voices_.begin());
    }
    const VoiceId id = nextId_++;
    voices_.push_back(Voice{id, std::move(clip), 0, std::clamp(gain, 0.0f, 1.0f), loop});
    return id;
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::SetGain(VoiceId id, float gain) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) voice->gain = std::clamp(gain, 0.0f, 1.0f);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) voice->loop = loop;
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

std::size_t Mixer::PlayingCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::Render(float* out, std::size_t frames) {
    std::fill(out, out + frames * audio_format::kChannels, 0.0f);
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](Voice& v) { return !MixInto(v, out, frames); });
    for (std::size_t i = 0; i < frames * audio_format::kChannels; ++i) out[i] = SoftLimit(out[i]);
}

void Mixer::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (device_ || !(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    pendingFrames_ += seconds * audio_format::kSampleRate;
    // The tolerance absorbs rounding in steps like 1/60 s, which would otherwise lose a frame now and then.
    const double whole = std::floor(pendingFrames_ + 1e-6);
    // The fraction carries over: a step of 1/64 s is 689.0625 frames, so 689 pass now and every
    // sixteenth step passes 690.
    pendingFrames_ -= whole;
    const auto frames = static_cast<std::size_t>(whole);
    if (frames == 0) return;
    std::erase_if(voices_, [frames](Voice& v) { return !Skip(v, frames); });
}

void Mixer::DeviceCallback(void* self, Uint8* stream, int bytes) {
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * audio_format::kChannels);
    static_cast<Mixer*>(self)->Render(reinterpret_cast<float*>(stream), frames);
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    return FindVoice(voices_, id);
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    return FindVoice(voices_, id);
}

bool Mixer::Skip(Voice& voice, std::size_t frames) {
    const std::size_t length = voice.clip->Frames();
    if (voice.loop) {
        // The modulo covers several rounds at once: a 100-frame loop at frame 90 skipping 250
        // lands on 40.
        voice.frame = (voice.frame + frames) % length;
        return true;
    }
    // Reaching the end exactly counts as ended, as in MixInto, so a kept voice has its frame below
    // the clip's length.
    if (voice.frame + frames >= length) return false;
    voice.frame += frames;
    return true;
}

bool Mixer::MixInto(Voice& voice, float* out, std::size_t frames) {
    // A silent voice still moves on, so raising its gain later picks the sound up where it would
    // have been.
    if (voice.gain == 0 || !voice.clip->HasSamples()) return Skip(voice, frames);
    const std::int16_t* samples = voice.clip->Samples().data();
    const std::size_t length = voice.clip->Frames();
    const bool mono = voice.clip->Channels() == 1;
    const float gain = voice.gain * audio_format::kSampleScale;
    std::size_t done = 0;
    while (done < frames) {
        // A run stops at the end of the buffer or of the clip, whichever is nearer: a 400-frame
        // loop fills 1024 frames in runs of 400, 400 and 224. Play refuses clips of no frames, so
        // each run is at least one frame and the loop ends.
        const std::size_t run = std::min(frames - done, length - voice.frame);
        float* to = out + done * audio_format::kChannels;
        if (mono) {
            const std::int16_t* from = samples + voice.frame;
            for (std::size_t i = 0; i < run; ++i) {
                const float level = static_cast<float>(from[i]) * gain;
                to[2 * i] += level;
                to[2 * i + 1] += level;
            }
        } else {
            const std::int16_t* from = samples + voice.frame * audio_format::kChannels;
            for (std::size_t i = 0; i < run * audio_format::kChannels; ++i)
                to[i] += static_cast<float>(from[i]) * gain;
        }
        done += run;
        voice.frame += run;
        if (voice.frame == length) {
            if (!voice.loop) return false;
            voice.frame = 0;
        }
    }
    return true;
}

}  // namespace engine
