// Numbers as the game writes them in labels and log lines: the shortest text that reads back as the same
// float ("3", "2.5", "-3.4999998"), without locale or trailing zeros.
#pragma once

#include <charconv>
#include <string>

namespace game {

inline std::string PlainNumber(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace game
