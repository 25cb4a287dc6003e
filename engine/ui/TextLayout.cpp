/*
 * Splits decoded text into lines, then gives each character a pen position. LayOutText cuts
 * paragraphs at newlines, sends them through Wrap when wrapping applies, and walks the finished
 * lines downwards from the first baseline. Widths and pen steps both sum the same font advances
 * times the size, so wrapping and alignment agree with where glyphs land.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Ideographs, kana, hangul and CJK punctuation: a line may break before or after any of them.
bool BreaksAnywhere(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

struct Line {
    std::u32string text;
    float width = 0;
};

float Width(Font& font, std::u32string_view s, float size) {
    float w = 0;
    for (char32_t c : s) w += font.Advance(c) * size;
    return w;
}

// Greedy wrapping of one paragraph.
void Wrap(Font& font, const std::u32string& paragraph, float size, float maxWidth, std::vector<Line>& out) {
    Line line;
    size_t lastBreak = std::u32string::npos;  // index in line.text after which we may break
    for (char32_t c : paragraph) {
        const float advance = font.Advance(c) * size;
        // A line's first character is accepted even if it is too wide, so a narrow rect does not
        // produce empty lines. Spaces may run past the edge.
        if (!line.text.empty() && line.width + advance > maxWidth && c != U' ') {
            const bool atChar = BreaksAnywhere(c) || BreaksAnywhere(line.text.back());
            if (!atChar && lastBreak != std::u32string::npos) {
                // Moves the unfinished word down. With advances of 10 and a width of 40, "aa bb"
                // overflows at the second b: "aa" is pushed with width 20 and "b" starts the next
                // line.
                Line rest{line.text.substr(lastBreak + 1), 0};
                line.text.resize(lastBreak + 1);
                while (!line.text.empty() && line.text.back() == U' ') line.text.pop_back();
                line.width = Width(font, line.text, size);
                out.push_back(line);
                line = rest;
                line.width = Width(font, line.text, size);
            } else {
                out.push_back(line);
                line = {};
            }
            // The old index belongs to the pushed line, and the carried rest holds no break
            // because it began after the last one.
            lastBreak = std::u32string::npos;
        }
        if (line.text.empty() && c == U' ' && !out.empty()) continue;  // no space at a wrapped line's start
        line.text.push_back(c);
        line.width += advance;
        if (c == U' ' || BreaksAnywhere(c)) lastBreak = line.text.size() - 1;
    }
    while (!line.text.empty() && line.text.back() == U' ' && !out.empty()) {
        line.width -= font.Advance(U' ') * size;
        line.text.pop_back();
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    out.push_back(line);
}

}  // namespace

TextLayout LayOutText(Font& font, std::string_view utf8, float size, float lineSpacing, TextAnchor alignment,
                      const UiRect& rect, bool wrap) {
    TextLayout layout;
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<Line> lines;
    size_t start = 0;
    // The <= yields a final empty line for text ending in a newline and one line for empty text,
    // so lines.size() - 1 below cannot wrap around.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        const std::u32string paragraph = text.substr(start, end - start);
        if (wrap && rect.width > 0) Wrap(font, paragraph, size, rect.width, lines);
        else lines.push_back({paragraph, Width(font, paragraph, size)});
        start = end + 1;
    }

    const float advance = font.lineHeight() * size * lineSpacing;
    const float body = (font.ascender() - font.descender()) * size;
    const float height = body + advance * static_cast<float>(lines.size() - 1);
    // Relies on the enum's order, three columns per row: LowerCenter is 7, giving column 1 and row
    // 2.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top = rect.y + rect.height;  // upper
    // With y up, a block 40 high in a rect from 0 to 100 has its top at 70 and its bottom at 30.
    if (row == 1) top = rect.y + (rect.height + height) * 0.5f;
    if (row == 2) top = rect.y + height;
    float baseline = top - font.ascender() * size;

    for (const Line& line : lines) {
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) x = rect.x + rect.width - line.width;
        for (char32_t c : line.text) {
            layout.glyphs.push_back({c, {x, baseline}});
            x += font.Advance(c) * size;
        }
        layout.size.x = std::max(layout.size.x, line.width);
        baseline -= advance;
    }
    layout.lineCount = static_cast<int>(lines.size());
    layout.size.y = height;
    return layout;
}

}  // namespace engine
