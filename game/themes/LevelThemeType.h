// The six visual themes a level can belong to, in the order the levels cycle through them every five
// levels. Boards, billboards, theme configurations and sceneries each carry one; `Max` is only a count.
#pragma once

#include <string_view>
#include <utility>

#include "engine/content/EnumNames.h"

namespace game {

enum class LevelThemeType { Default = 0, Meadow = 1, Canyon = 2, Glacier = 3, School = 4, Volcano = 5, Max = 6 };

}  // namespace game

template <>
struct engine::EnumNames<game::LevelThemeType> {
    using T = game::LevelThemeType;
    static constexpr std::pair<T, std::string_view> values[] = {
        {T::Default, "Default"}, {T::Meadow, "Meadow"}, {T::Canyon, "Canyon"}, {T::Glacier, "Glacier"},
        {T::School, "School"},   {T::Volcano, "Volcano"}, {T::Max, "Max"}};
};

namespace game {

// "Default", "Meadow", ...: the name content and the trace use.
constexpr std::string_view LevelThemeTypeName(LevelThemeType type) { return engine::EnumName(type); }

}  // namespace game
