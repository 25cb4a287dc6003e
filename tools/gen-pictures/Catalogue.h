// What each theme shows: its two match picture sets, its progress-bar head and its badge colour.
// Every picture is one emoji code point with a name saying what it shows; names are unique across
// the game, and pictures of one set differ in outline as well as colour, for colour-blind players.
#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace pictures {

struct EmojiPicture {
    std::string name;
    char32_t codePoint;
};

struct ThemePictures {
    std::string theme;                    // the LevelThemeType name
    EmojiPicture head;                    // drawn as heads/<theme>.png
    Color badgeRing;                      // the head badge's ring colour
    std::vector<EmojiPicture> spriteMax;  // matchSpriteMax: boards of side 3 and 4
    std::vector<EmojiPicture> spriteMin;  // matchSpriteMin: boards of side 5 and 6
};

// The six themes in LevelThemeType order.
const std::vector<ThemePictures>& Themes();

}  // namespace pictures
