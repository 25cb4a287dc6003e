// The game's one sound player, made on first use when the scene has none. A single audio source on the
// manager's object plays the looping music and, over it, the effects picked by clip name: effects play
// whether the music runs or not, and muting that source silences both. The source is set up by the
// first PLayBGM call, which the main page makes at start before any effect is asked for.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldList.h"
#include "engine/platform/Assets.h"
#include "game/infra/SingleObject.h"

namespace game {

class SoundManager : public SingleObject<SoundManager> {
public:
    engine::ClipRef musicBackground;
    // Effects, each found by its clip's name (see SoundType).
    std::vector<engine::ClipRef> soundTypeList;
    // Plays the music and every effect; found on or added to this object by the first PLayBGM.
    engine::Ref<engine::AudioSource> audioSource;
    // A second source added by the first effect request; nothing plays through it.
    engine::Ref<engine::AudioSource> soundSources;

    // Starts the music from its beginning, or stops it.
    void PLayBGM(bool canPlay);
    // Plays the effect clip of that name once over whatever plays; a name without a clip plays nothing.
    void PlayAudio(std::string_view audioName);
    void SetMuteInfo(bool toMute);

    static void Fields(engine::FieldList<SoundManager>& f) {
        f("musicBackground", &SoundManager::musicBackground);
        f("soundTypeList", &SoundManager::soundTypeList);
        f("audioSource", &SoundManager::audioSource);
        f("soundSources", &SoundManager::soundSources);
    }

private:
    // The shared source does not exist yet: says in the log which call came too early.
    void WarnNoSource(std::string_view call) const;
};

}  // namespace game
