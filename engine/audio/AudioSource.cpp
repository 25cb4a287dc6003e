/*
 * Lets a sound start only while the component is enabled and its object active in the hierarchy;
 * otherwise CanPlay logs a warning and the request is dropped.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"

namespace engine {

void AudioSource::Play() {
    if (CanPlay()) player_.Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (CanPlay()) player_.PlayOneShot(std::move(clip), volumeScale);
}

bool AudioSource::CanPlay() const {
    if (enabled() && gameObject().activeInHierarchy()) return true;
    Log::Warning("Cannot play a disabled audio source (on \"" + gameObject().name() + "\")");
    return false;
}

}  // namespace engine
