/*
 * Routes the music and the one-shot effects through one shared audio source. The first PLayBGM
 * call obtains that source; until it exists, PlayAudio and SetMuteInfo do no more than log a
 * warning.
 */
#include "game/infra/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace game {

void SoundManager::PLayBGM(bool canPlay) {
    engine::Log::Info("---------");
    // Loop flag and clip are set only here, so a musicBackground changed later is not picked up,
    // and a source already assigned through Fields keeps its own settings.
    if (!audioSource) {
        audioSource = gameObject().GetComponent<engine::AudioSource>();
        if (!audioSource) audioSource = gameObject().AddComponent<engine::AudioSource>();
        audioSource->SetLoop(true);
        audioSource->SetClip(musicBackground);
    }
    if (canPlay) {
        audioSource->Play();
    } else {
        audioSource->Stop();
    }
}

void SoundManager::PlayAudio(std::string_view audioName) {
    if (!soundSources) soundSources = gameObject().AddComponent<engine::AudioSource>();
    // Empty list slots are skipped, and the first of several clips with the same name wins.
    const auto clip = std::ranges::find_if(
        soundTypeList, [audioName](const engine::ClipRef& c) { return c && c->Name() == audioName; });
    // An unknown name returns before the source check, so it logs nothing.
    if (clip == soundTypeList.end()) return;
    if (!audioSource) return WarnNoSource("PlayAudio(\"" + std::string(audioName) + "\")");
    audioSource->PlayOneShot(*clip);
}

void SoundManager::SetMuteInfo(bool toMute) {
    if (!audioSource) return WarnNoSource("SetMuteInfo");
    audioSource->SetMute(toMute);
}

void SoundManager::WarnNoSource(std::string_view call) const {
    engine::Log::Warning("SoundManager: " + std::string(call) +
                         " came before the first PLayBGM, which sets up the audio source; nothing happens");
}

}  // namespace game
