// What one audio source plays: its clip (started by Play, optionally looping) and any number of
// one-shots over it, all at the source's volume and mute. Mute keeps everything playing silently.
// A copy takes the settings (clip, loop, volume, mute) but none of the voices; destruction stops them.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace engine {

class AudioPlayer {
public:
    explicit AudioPlayer(Mixer& mixer = Mixer::Shared()) : mixer_(&mixer) {}
    AudioPlayer(const AudioPlayer& other);
    AudioPlayer& operator=(const AudioPlayer& other);
    ~AudioPlayer();

    // A different clip stops the one playing, as it no longer is this source's clip.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Applies at once to the clip playing.
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    // Clamped to [0, 1]; applies at once to everything playing.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetMute(bool mute);
    bool Mute() const { return mute_; }

    // Starts the clip from its beginning, restarting it if it plays. Without a clip, nothing plays.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays a clip once over whatever plays, leaving the source's own clip alone.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Whether the clip started by Play still plays (one-shots do not count).
    bool IsPlaying() const;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    float Gain(float volumeScale) const;
    void ApplyGain();
    void StopVoices();

    Mixer* mixer_;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    // The voice Play started; 0 when none.
    VoiceId voice_ = 0;
    // Those that ended are dropped at the next PlayOneShot, so the list stays as short as the mixer's.
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
