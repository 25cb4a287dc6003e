// FreeType loading of colour bitmap glyphs (BGRA, premultiplied) into premultiplied float rasters.
#include "EmojiFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace pictures {

// Owns the FreeType handles. The face goes first because FT_Done_FreeType also destroys any face
// still open, and the null checks cover a constructor that stopped halfway.
struct EmojiFont::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Each failure leaves its message in error_, which is what Ok() tests; handles opened before it
// are released with library_.
EmojiFont::EmojiFont(const std::string& path) : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->library) != 0) {
        error_ = "FreeType did not initialise";
        return;
    }
    if (FT_New_Face(library_->library, path.c_str(), 0, &library_->face) != 0) {
        error_ = "cannot open font " + path;
        return;
    }
    if (!FT_HAS_COLOR(library_->face) || library_->face->num_fixed_sizes < 1) {
        error_ = path + " has no colour bitmap strikes";
        return;
    }
    // The largest strike gives the most detail to resample from.
    int best = 0;
    // Strike 0 is the starting best, which the check above guarantees exists. Heights of 64, 128
    // and 128 pick index 1, as a tie keeps the earlier strike.
    for (int i = 1; i < library_->face->num_fixed_sizes; ++i)
        if (library_->face->available_sizes[i].height > library_->face->available_sizes[best].height)
            best = i;
    if (FT_Select_Size(library_->face, best) != 0) error_ = "cannot select the bitmap strike of " + path;
}

// Defaulted here, where Library is complete, because the header only declares it and unique_ptr
// must be able to delete it.
EmojiFont::~EmojiFont() = default;

// Each load overwrites the face's one glyph slot, so the pixels are copied out before returning.
// `error` is written only on failure and never cleared.
Image EmojiFont::Glyph(char32_t codePoint, std::string& error) const {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    FT_Face face = library_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0) {
        error = std::string("the font has no glyph for ") + name;
        return {};
    }
    // Rendering runs only for a glyph that did not load as a bitmap; a grey result is then refused
    // by the pixel mode check.
    if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0 ||
        (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
         FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)) {
        error = std::string("cannot load the glyph of ") + name;
        return {};
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        error = std::string("the glyph of ") + name + " is not a colour bitmap";
        return {};
    }
    Image image(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    for (int y = 0; y < image.Height(); ++y) {
        // Rows are stepped by pitch, in bytes, since it may differ from width * 4.
        const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (int x = 0; x < image.Width(); ++x) {
            const unsigned char* bgra = row + x * 4;
            // Reorders BGRA to RGBA and keeps the premultiplication: bytes 0, 64, 128, 128 become
            // about 0.5, 0.25, 0, 0.5.
            image.At(x, y) = {bgra[2] / 255.0f, bgra[1] / 255.0f, bgra[0] / 255.0f, bgra[3] / 255.0f};
        }
    }
    Image trimmed = image.Trimmed();
    if (trimmed.Empty()) error = std::string("the glyph of ") + name + " is blank";
    return trimmed;
}

}  // namespace pictures
