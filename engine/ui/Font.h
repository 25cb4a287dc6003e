// A font face loaded with FreeType, chosen in a collection by its family name, with its glyphs as
// signed distance fields in atlas pages: one raster per glyph serves every size, outline and soft
// shadow. A page holds only the rows its glyphs have filled so far (a game's few dozen glyphs take a
// tenth of a full page). Metrics (advances, ascent) need no raster, so headless layout never rasterises.
// Loading is fallible input: a missing, unreadable or unsuitable file gives an empty result whose error names
// it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/DerivedFileCache.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Font;

struct FontLoad {
    std::shared_ptr<Font> font;  // set on success
    std::string error;           // set on failure: the file and what was wrong
    explicit operator bool() const { return font != nullptr; }
};

class Font {
public:
    // Glyphs are rasterised at this many pixels per em, with this distance range around each edge.
    static constexpr int kRasterSize = 48;
    static constexpr int kSpread = 8;
    static constexpr int kPageSize = 1024;
    // Distance-field units (0..1 texture values) per em: how outline widths and blurs are expressed.
    static constexpr float kFieldPerEm = kRasterSize * 128.0f / kSpread / 255.0f;

    // `family` picks the face of a collection by family name ("Noto Sans CJK SC"); empty takes face 0.
    static FontLoad Load(const std::filesystem::path& path, std::string_view family = {});
    // Debian's CJK fonts in order of preference: Noto Sans CJK SC bold, then regular, then WenQuanYi.
    static FontLoad LoadDefault();
    // The font texts use when they name none.
    static void SetDefault(std::shared_ptr<Font> font);
    static const std::shared_ptr<Font>& Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& family() const { return family_; }
    // The face's index in its collection file (0 for a single-face file).
    int faceIndex() const { return faceIndex_; }

    // Vertical metrics in em: where the glyphs' body sits above and below the baseline (the
    // ideographic box for CJK fonts, used to centre text), and the distance between baselines.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

    // Horizontal advance in em.
    float Advance(char32_t cp);
    bool HasGlyph(char32_t cp) const;

    struct GlyphImage {
        bool empty = true;  // nothing to draw (a space)
        int page = 0;
        UiRect uv;   // in the page, 0..1
        UiRect box;  // relative to the pen on the baseline, in em, y up
    };
    // The glyph's distance field, rasterised on first use (or read from the glyph cache, if it has one).
    const GlyphImage& Image(char32_t cp);
    // Keeps each glyph's field once rasterised (a few milliseconds each), for the next start.
    void SetGlyphCache(DerivedFileCache cache) { glyphCache_ = std::move(cache); }

    // kPageSize wide and `rows` high, rows growing up to kPageSize as glyphs are added. Glyph uvs are
    // relative to the full kPageSize square, so they stay valid when the page grows: v of a texture
    // holding only the rows is scaled by kPageSize / rows.
    struct Page {
        std::vector<uint8_t> pixels;  // rows * kPageSize
        int rows = 0;
        uint32_t version = 0;  // bumped whenever glyphs are added, so the renderer re-uploads it
    };
    const std::vector<Page>& pages() const { return pages_; }

private:
    struct Native;
    // A glyph's distance field as FreeType gives it: rows top first, placed relative to the pen.
    struct Field {
        int32_t width = 0, height = 0, left = 0, top = 0;
        std::vector<uint8_t> pixels;  // width * height
    };
    Font(std::unique_ptr<Native> native, std::filesystem::path path, std::string family, int faceIndex);
    std::optional<Field> Rasterise(char32_t cp);
    std::optional<Field> CachedField(char32_t cp) const;
    void KeepField(char32_t cp, const Field& field) const;
    void Place(int width, int height, int& x, int& y, int& page);

    std::unique_ptr<Native> native_;
    std::filesystem::path path_;
    std::string family_;
    int faceIndex_ = 0;
    float ascender_ = 0.88f, descender_ = -0.12f, lineHeight_ = 1.2f;
    std::unordered_map<char32_t, float> advances_;
    std::unordered_map<char32_t, GlyphImage> images_;
    std::vector<Page> pages_;
    DerivedFileCache glyphCache_;
    // Shelf packing in the last page.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
