// Colour emoji glyphs from a bitmap colour font (the Noto Color Emoji strikes), as float rasters.
// The font carries fixed bitmap strikes only, so a glyph comes out at the strike size (about
// 136 x 128 px) and the caller resamples it; a code point without a colour glyph is an error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Image.h"

namespace pictures {

class EmojiFont {
public:
    // Opens the font; check Ok() and Error() before use.
    explicit EmojiFont(const std::string& path);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // The glyph of one code point, trimmed to its visible pixels; empty with `error` set when the
    // font has no colour bitmap for it.
    Image Glyph(char32_t codePoint, std::string& error) const;

private:
    struct Library;
    std::unique_ptr<Library> library_;
    std::string error_;
};

}  // namespace pictures
