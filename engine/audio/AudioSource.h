// The audio source component: a clip that plays (optionally looping) at a volume, with mute, and
// one-shots over it. Disabling the component or deactivating its object stops what it plays; a copy
// of its object (a template copy) takes the settings but starts silent.
#pragma once

#include <memory>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    // Plays through another mixer than the shared one (tests, tools).
    explicit AudioSource(Mixer& mixer) : player_(mixer) {}
    AudioSource(const AudioSource& other) = default;

    const std::shared_ptr<const AudioClip>& clip() const { return player_.Clip(); }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<const AudioClip> clip) { player_.SetClip(std::move(clip)); }
    bool loop() const { return player_.Loop(); }
    void SetLoop(bool loop) { player_.SetLoop(loop); }
    float volume() const { return player_.Volume(); }
    void SetVolume(float volume) { player_.SetVolume(volume); }
    bool mute() const { return player_.Mute(); }
    void SetMute(bool mute) { player_.SetMute(mute); }

    // Starts the clip from its beginning. A disabled source or one on an inactive object plays
    // nothing and says so in the log.
    void Play();
    // Stops the clip and every one-shot.
    void Stop() { player_.Stop(); }
    // Plays a clip once over whatever plays, at volume times volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Whether the clip started by Play still plays (one-shots do not count).
    bool isPlaying() const { return player_.IsPlaying(); }

    void OnDisable() override { player_.Stop(); }

private:
    bool CanPlay() const;

    AudioPlayer player_;
};

}  // namespace engine
