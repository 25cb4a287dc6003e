// Lays out a UTF-8 text in a rect: lines split at '\n' and, when wrapping, at spaces or between CJK
// characters (a word longer than the line breaks inside); each line aligned left, centre or right, the
// block aligned top, middle or bottom. Needs only the font's metrics, never a raster.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct PlacedGlyph {
    char32_t cp;
    Vec2 pen;  // where the glyph's origin sits on its baseline, in the rect's units
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    // The width of the widest line and the height of the block.
    Vec2 size;
};

TextLayout LayOutText(Font& font, std::string_view utf8, float fontSize, float lineSpacing, TextAnchor alignment,
                      const UiRect& rect, bool wrap);

}  // namespace engine
