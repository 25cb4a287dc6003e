// The kinds of advertisement request. The names of the values are what travels to the native manager
// (the static fields of its ad type class) and what comes back in its answers.
#pragma once

#include <string_view>
#include <utility>

#include "engine/content/EnumNames.h"

namespace game {

enum class AdSdkAdType { RewardVideoAD = 0, ShowBanner = 1, ShowInsert = 2, RewardInsert = 3 };

}  // namespace game

template <>
struct engine::EnumNames<game::AdSdkAdType> {
    static constexpr std::pair<game::AdSdkAdType, std::string_view> values[] = {
        {game::AdSdkAdType::RewardVideoAD, "RewardVideoAD"},
        {game::AdSdkAdType::ShowBanner, "ShowBanner"},
        {game::AdSdkAdType::ShowInsert, "ShowInsert"},
        {game::AdSdkAdType::RewardInsert, "RewardInsert"},
    };
};
