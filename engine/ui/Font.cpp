/*
 * Opens a font file, derives its metrics in em and fills atlas pages with glyph distance fields on
 * demand. Load builds a face and hands it to the private constructor; Image later takes a code
 * point through CachedField, or through Rasterise and KeepField on a miss, then has Place choose
 * the spot its pixels are copied to. Advance and HasGlyph ask the face alone and leave the pages
 * untouched. Loading a glyph overwrites the face's single glyph slot, and the maps and shelf
 * position change without a lock, so calls on one Font must not overlap.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

// Owns the FreeType handles. The face goes first because closing the library also destroys its
// faces. The null checks let Load return early with only part of this filled in.
struct Font::Native {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Native() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// A function-local static exists from its first use, so other static initialisers may call this
// too. It holds null until SetDefault.
std::shared_ptr<Font>& DefaultSlot() {
    static std::shared_ptr<Font> font;
    return font;
}

// FT_Error_String returns null when FreeType was built without error texts; the number is reported
// then.
std::string FreeTypeError(FT_Error e) {
    const char* text = FT_Error_String(e);
    return text ? text : "FreeType error " + std::to_string(e);
}

}  // namespace

Font::Font(std::unique_ptr<Native> native, std::filesystem::path path, std::string family, int faceIndex)
    : native_(std::move(native)), path_(std::move(path)), family_(std::move(family)), faceIndex_(faceIndex) {
    // Read from native_, as the parameter has already been moved from. Font units divided by units
    // per em give em: 880 of 1000 becomes 0.88.
    FT_Face face = native_->face;
    const float em = static_cast<float>(face->units_per_EM);
    lineHeight_ = face->height / em;
    ascender_ = face->ascender / em;
    descender_ = face->descender / em;
    // The OS/2 typographic values, when present, replace the face's general ones; FreeType marks a
    // missing table with version 0xFFFF. With 1000 units per em, 880 and -120 give 0.88 and -0.12,
    // a body exactly one em high. The line height stays as the face gave it.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->sTypoAscender > 0) {
        ascender_ = os2->sTypoAscender / em;
        descender_ = os2->sTypoDescender / em;
    }
}

Font::~Font() = default;

FontLoad Font::Load(const std::filesystem::path& path, std::string_view family) {
    const std::string where = path.string();
    // With an error code the file check reports failure as false instead of throwing, so it ends
    // up in the result's error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {nullptr, "Font file not found: " + where};
    if (!std::ifstream(path, std::ios::binary).good()) return {nullptr, "Font file cannot be read: " + where};

    auto native = std::make_unique<Native>();
    if (const FT_Error e = FT_Init_FreeType(&native->library))
        return {nullptr, "FreeType cannot start (" + FreeTypeError(e) + ") loading " + where};
    // The "bsdf" renderer, which starts from a bitmap, is the one Rasterise reaches; "sdf" starts
    // from outlines. kFieldPerEm is computed from the same kSpread, so the two must agree.
    FT_Int spread = kSpread;
    FT_Property_Set(native->library, "sdf", "spread", &spread);
    FT_Property_Set(native->library, "bsdf", "spread", &spread);

    FT_Face probe = nullptr;
    if (const FT_Error e = FT_New_Face(native->library, where.c_str(), 0, &probe))
        return {nullptr, "Font file cannot be read: " + where + " (" + FreeTypeError(e) + ")"};
    const FT_Long faces = probe->num_faces;
    // -1 means no match yet. An empty family starts at 0 and skips the search altogether.
    FT_Long chosen = family.empty() ? 0 : -1;
    for (FT_Long i = 0; i < faces && chosen < 0; ++i) {
        // Index 0 reuses the probe, so only faces opened here are closed in the loop. A face that
        // fails to open is passed over and the search goes on.
        FT_Face face = probe;
        if (i > 0 && FT_New_Face(native->library, where.c_str(), i, &face)) continue;
        if (face->family_name && family == face->family_name) chosen = i;
        if (i > 0) FT_Done_Face(face);
    }
    // The probe is not owned by Native, so it is closed by hand before either outcome.
    FT_Done_Face(probe);
    if (chosen < 0)
        return {nullptr, "Font file " + where + " has no face of the family \"" + std::string(family) + "\""};
    if (const FT_Error e = FT_New_Face(native->library, where.c_str(), chosen, &native->face))
        return {nullptr, "Font file cannot be read: " + where + " (" + FreeTypeError(e) + ")"};
    if (!FT_IS_SCALABLE(native->face)) return {nullptr, "Font file " + where + " has no scalable outlines"};
    if (const FT_Error e = FT_Set_Pixel_Sizes(native->face, 0, kRasterSize))
        return {nullptr, "Font file " + where + " cannot be sized (" + FreeTypeError(e) + ")"};

    // Copied before native is moved into the constructor call: argument order is unspecified, so
    // reading it there could meet a null pointer.
    std::string familyName = native->face->family_name ? native->face->family_name : "";
    return {std::shared_ptr<Font>(
                new Font(std::move(native), path, std::move(familyName), static_cast<int>(chosen))),
            {}};
}

FontLoad Font::LoadDefault() {
    struct Candidate {
        const char* path;
        const char* family;
    };
    static constexpr Candidate candidates[] = {
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Noto Sans CJK SC"},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK SC"},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", ""},
    };
    // Collects the reason for each failed candidate, so the final error explains them all.
    std::string errors;
    for (const Candidate& c : candidates) {
        FontLoad load = Load(c.path, c.family);
        if (load) return load;
        errors += (errors.empty() ? "" : "; ") + load.error;
    }
    return {nullptr, "No CJK font could be loaded: " + errors};
}

void Font::SetDefault(std::shared_ptr<Font> font) {
    DefaultSlot() = std::move(font);
}
const std::shared_ptr<Font>& Font::Default() {
    return DefaultSlot();
}

// FreeType returns glyph index 0 for a character the face does not map.
bool Font::HasGlyph(char32_t cp) const {
    return FT_Get_Char_Index(native_->face, cp) != 0;
}

// The linear advance is 16.16 fixed point in pixels at kRasterSize: 3145728 / 65536 is 48 pixels,
// and 48 / 48 is 1 em. A glyph that fails to load is remembered with advance 0 and not tried
// again.
float Font::Advance(char32_t cp) {
    if (const auto it = advances_.find(cp); it != advances_.end()) return it->second;
    FT_Face face = native_->face;
    float advance = 0;
    if (!FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        advance = static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f / kRasterSize;
    advances_[cp] = advance;
    return advance;
}

// Shelf packing: glyphs go left to right, and a full shelf starts another above its tallest glyph.
// At shelfX_ 980 a width of 50 needs 1031 of 1024, so a shelf at 0 with height 60 is followed by
// one at 61. Neither side may exceed kPageSize, which Rasterise and CachedField both ensure.
void Font::Place(int width, int height, int& x, int& y, int& page) {
    constexpr int kGap = 1;
    if (pages_.empty()) pages_.emplace_back();
    if (shelfX_ + width + kGap > kPageSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kGap;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kGap > kPageSize) {
        pages_.emplace_back();
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    page = static_cast<int>(pages_.size()) - 1;
    shelfX_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height);
    // Rows grow by doubling (at least by what the glyph needs), so its texture is remade only a few times.
    Page& target = pages_.back();
    // A first glyph 60 high needs 61 rows and gets 64; a later need of 125 gives 128. Rows are
    // always kPageSize wide, so resizing appends blank rows and leaves existing pixels at their
    // offsets.
    if (const int needed = y + height + kGap; needed > target.rows) {
        target.rows = std::min(kPageSize, std::max({needed, target.rows * 2, 64}));
        target.pixels.resize(static_cast<size_t>(target.rows) * kPageSize, 0);
    }
}

// Copies the result out of the glyph slot before another load replaces it. An empty result means a
// failed step or a blank glyph such as a space, which the width test stops before the distance
// field render.
std::optional<Font::Field> Font::Rasterise(char32_t cp) {
    FT_Face face = native_->face;
    // The normal raster first, then its distance field: the bitmap route copes with overlapping
    // contours, which CJK outlines have.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) || face->glyph->bitmap.width == 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF)) {
        return std::nullopt;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Field field;
    field.width = static_cast<int32_t>(bitmap.width);
    field.height = static_cast<int32_t>(bitmap.rows);
    field.left = face->glyph->bitmap_left;
    field.top = face->glyph->bitmap_top;
    if (field.width <= 0 || field.height <= 0 || field.width > kPageSize || field.height > kPageSize)
        return std::nullopt;
    // FreeType may pad its rows, so the source steps by pitch while the copy is packed to the
    // field's width.
    const int pitch = std::abs(bitmap.pitch);
    field.pixels.resize(static_cast<size_t>(field.width) * static_cast<size_t>(field.height));
    for (int row = 0; row < field.height; ++row)
        std::copy(bitmap.buffer + row * pitch, bitmap.buffer + row * pitch + field.width,
                  field.pixels.begin() + row * field.width);
    return field;
}

namespace {
// Raise when the rasterising changes: older entries are then never found.
constexpr int kGlyphVersion = 1;
constexpr size_t kFieldHeader = 4 * sizeof(int32_t);  // width, height, left, top

// The key names what shapes the pixels, so changing the raster size, spread or FreeType version
// misses old entries. The code point is written in decimal: 0x4E2D reads U+20013.
std::string GlyphVariant(int faceIndex, char32_t cp) {
    return "glyph face " + std::to_string(faceIndex) + " U+" + std::to_string(static_cast<uint32_t>(cp)) +
           " raster " + std::to_string(Font::kRasterSize) + " spread " + std::to_string(Font::kSpread) +
           " freetype " + std::to_string(FREETYPE_MAJOR) + "." + std::to_string(FREETYPE_MINOR) + "." +
           std::to_string(FREETYPE_PATCH) + " v" + std::to_string(kGlyphVersion);
}
}  // namespace

// Treats an entry that does not add up as a miss, so Image rasterises it again. A 40 by 50 field
// must be exactly 16 + 2000 = 2016 bytes; Image's row copies rely on that match.
std::optional<Font::Field> Font::CachedField(char32_t cp) const {
    const size_t largest = kFieldHeader + static_cast<size_t>(kPageSize) * kPageSize;
    const std::optional<std::vector<uint8_t>> bytes = glyphCache_.Find(path_, GlyphVariant(faceIndex_, cp), largest);
    if (!bytes || bytes->size() < kFieldHeader) return std::nullopt;
    int32_t header[4];
    std::memcpy(header, bytes->data(), kFieldHeader);
    Field field{header[0], header[1], header[2], header[3], {}};
    if (field.width <= 0 || field.height <= 0 || field.width > kPageSize || field.height > kPageSize ||
        bytes->size() != kFieldHeader + static_cast<size_t>(field.width) * static_cast<size_t>(field.height))
        return std::nullopt;
    field.pixels.assign(bytes->begin() + kFieldHeader, bytes->end());
    return field;
}

// Writes the layout CachedField reads: four integers in the machine's byte order, then the packed
// rows. Change both together and raise kGlyphVersion.
void Font::KeepField(char32_t cp, const Field& field) const {
    const int32_t header[4] = {field.width, field.height, field.left, field.top};
    std::vector<uint8_t> bytes(kFieldHeader);
    std::memcpy(bytes.data(), header, kFieldHeader);
    bytes.insert(bytes.end(), field.pixels.begin(), field.pixels.end());
    glyphCache_.Keep(path_, GlyphVariant(faceIndex_, cp), bytes);
}

const Font::GlyphImage& Font::Image(char32_t cp) {
    if (const auto it = images_.find(cp); it != images_.end()) return it->second;
    // Inserted before rasterising, so a blank or failed glyph stays recorded as empty and is not
    // retried. References into an unordered_map survive later insertions, so returned images stay
    // valid.
    GlyphImage& image = images_[cp];
    std::optional<Field> field = CachedField(cp);
    if (!field) {
        field = Rasterise(cp);
        if (!field) return image;
        KeepField(cp, *field);
    }
    const int w = field->width, h = field->height;
    int x = 0, y = 0, page = 0;
    Place(w, h, x, y, page);
    // Taken after Place, which may add a page and move the vector's elements.
    Page& target = pages_[page];
    // Rows go into the page bottom-up so that texture v grows with y, as the UI's y does.
    for (int row = 0; row < h; ++row) {
        const auto src = field->pixels.begin() + row * w;
        // A glyph 50 high at y 61 puts its top row in page row 110 and its last in row 61.
        std::copy(src, src + w, target.pixels.begin() + (y + (h - 1 - row)) * kPageSize + x);
    }
    ++target.version;
    const float inv = 1.0f / kPageSize;
    const float em = 1.0f / kRasterSize;
    image.empty = false;
    image.page = page;
    image.uv = {x * inv, y * inv, w * inv, h * inv};
    // Field top is the height of the upper edge above the baseline, so the box starts at top - h:
    // 40 - 50 is -10 pixels, about -0.21 em.
    image.box = {field->left * em, (field->top - h) * em, w * em, h * em};
    return image;
}

}  // namespace engine
