/*
 * Plays one source's sounds by holding voice ids and passing each change on to the mixer, which
 * holds the voices themselves. Play keeps its id in voice_, and one-shots keep theirs beside their
 * own scale, so a change of volume or mute can recompute every gain. An id may outlive its voice;
 * the mixer ignores ids it no longer finds.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>

namespace engine {

AudioPlayer::AudioPlayer(const AudioPlayer& other)
    : mixer_(other.mixer_),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      mute_(other.mute_) {}

AudioPlayer& AudioPlayer::operator=(const AudioPlayer& other) {
    if (this == &other) return *this;
    // Must come before mixer_ changes: the held ids belong to the mixer that issued them.
    StopVoices();
    mixer_ = other.mixer_;
    clip_ = other.clip_;
    loop_ = other.loop_;
    volume_ = other.volume_;
    mute_ = other.mute_;
    return *this;
}

AudioPlayer::~AudioPlayer() {
    StopVoices();
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    mixer_->Stop(voice_);
    voice_ = 0;
    clip_ = std::move(clip);
}

void AudioPlayer::SetLoop(bool loop) {
    loop_ = loop;
    mixer_->SetLoop(voice_, loop);
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioPlayer::SetMute(bool mute) {
    mute_ = mute;
    ApplyGain();
}

void AudioPlayer::Play() {
    mixer_->Stop(voice_);
    voice_ = mixer_->Play(clip_, Gain(1), loop_);
}

void AudioPlayer::Stop() {
    StopVoices();
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    std::erase_if(oneShots_, [this](const OneShot& shot) { return !mixer_->IsPlaying(shot.voice); });
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    if (const VoiceId voice = mixer_->Play(std::move(clip), Gain(scale), false))
        oneShots_.push_back({voice, scale});
}

bool AudioPlayer::IsPlaying() const {
    return mixer_->IsPlaying(voice_);
}

float AudioPlayer::Gain(float volumeScale) const {
    // Volume 0.5 and scale 0.4 give 0.2. Muting gives 0 but leaves volume_ alone, so unmuting
    // restores the level.
    return mute_ ? 0.0f : volume_ * volumeScale;
}

void AudioPlayer::ApplyGain() {
    mixer_->SetGain(voice_, Gain(1));
    for (const OneShot& shot : oneShots_) mixer_->SetGain(shot.voice, Gain(shot.volumeScale));
}

void AudioPlayer::StopVoices() {
    mixer_->Stop(voice_);
    voice_ = 0;
    for (const OneShot& shot : oneShots_) mixer_->Stop(shot.voice);
    oneShots_.clear();
}

}  // namespace engine
