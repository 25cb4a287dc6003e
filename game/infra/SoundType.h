// The names of the game's sound effects. Each is also the name of its clip (the WAV file's stem in
// content/sounds), which is how SoundManager::PlayAudio finds what to play.
#pragma once

#include <string_view>

namespace game::SoundType {

inline constexpr std::string_view complete = "complete";
inline constexpr std::string_view countdown = "countdown";
inline constexpr std::string_view faild = "faild";
inline constexpr std::string_view kick1 = "kick1";
inline constexpr std::string_view kick2 = "kick2";
inline constexpr std::string_view kick3 = "kick3";

}  // namespace game::SoundType
