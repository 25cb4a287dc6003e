// The mixer: a small lock-protected list of voices, each a clip playing at a gain, mixed into the
// audio device from SDL's callback thread. Without a device (headless, or a device that would not open)
// it runs the same voices in null mode: nothing is heard, and Advance moves them on in game time so that
// sounds still end when they would have. Every public call is safe from the main thread at any time.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Names one voice; 0 is no voice. Ids are never reused, so a stale id simply reads as not playing.
using VoiceId = std::uint32_t;

class Mixer {
public:
    // Voices beyond this steal the place of the oldest non-looping one, so a flood of one-shots
    // stays bounded even when nothing advances them.
    static constexpr std::size_t kMaxVoices = 32;

    // The mixer every audio source uses unless given another; in null mode until OpenDevice.
    static Mixer& Shared();

    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the default output device. When the audio driver or the device fails, logs a warning and
    // stays in null mode: the game plays on silently. Returns whether a device is playing.
    bool OpenDevice();
    // OpenDevice on a thread of its own, as opening can take a tenth of a second; the mixer stays in null
    // mode until the device plays. CloseDevice waits for it.
    void OpenDeviceInBackground();
    // Back to null mode; voices keep their places.
    void CloseDevice();
    bool HasDevice() const { return device_ != 0; }

    // Starts a clip from its first frame. gain is in [0, 1] (0 for a muted source, which still plays).
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
    void Stop(VoiceId id);
    void SetGain(VoiceId id, float gain);
    void SetLoop(VoiceId id, bool loop);
    bool IsPlaying(VoiceId id) const;
    std::size_t PlayingCount() const;

    // Mixes the next frames of every voice into out (interleaved stereo, 2 * frames floats), limited
    // softly to (-1, 1) above 0.8, and moves the voices on. The device calls this; call it directly only in
    // null mode.
    void Render(float* out, std::size_t frames);
    // Null mode: moves voices on by game time without mixing. With a device, the device's clock
    // moves them and this does nothing.
    void Advance(double seconds);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        // Next frame to mix; always < clip->Frames().
        std::size_t frame = 0;
        float gain = 1;
        bool loop = false;
    };

    static void DeviceCallback(void* self, Uint8* stream, int bytes);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    // Moves a voice on by frames; returns false when a non-looping voice has ended.
    static bool Skip(Voice& voice, std::size_t frames);
    static bool MixInto(Voice& voice, float* out, std::size_t frames);

    // Guards voices_, nextId_ and pendingFrames_; the device thread holds it while it mixes.
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    // Fraction of a frame carried between Advance calls, so many small steps add up exactly.
    double pendingFrames_ = 0;
    // 0 in null mode. Opened on the main thread or the opener, closed on the main thread only.
    std::atomic<SDL_AudioDeviceID> device_{0};
    std::thread opener_;
};

}  // namespace engine
