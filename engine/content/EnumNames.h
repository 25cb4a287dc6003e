// Names of enum values as content writes them. An enum becomes usable in content by specialising
// EnumNames once, next to the enum:
//   template <> struct engine::EnumNames<game::GameState> {
//       static constexpr std::pair<game::GameState, std::string_view> values[] = {{game::GameState::Idle,
//       "Idle"}, ...};
//   };
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class E>
struct EnumNames {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

// The declared name of a value, or empty for a value without one.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return name;
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace engine
