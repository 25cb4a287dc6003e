/*
 * Follows text from raw bytes to placed glyphs: decoding UTF-8, choosing a font face, rasterising
 * into atlas pages, keeping rasters on disk, and laying out lines. Asking a font for a glyph's
 * image also places it in that font's atlas, so a font carries state from one call to the next.
 * The layout tests share one font for the whole suite, while the atlas and glyph cache tests load
 * their own in order to start with empty pages. The default font and one collection at a fixed
 * system path must be installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Each byte that cannot be decoded becomes its own U+FFFD, rather than one mark for a whole broken
// sequence: the three bytes of the surrogate give three marks, and the two bytes of the cut-off
// character give two. Valid bytes around them survive, as the x and y do.
TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"等级1", U"等级1"},
        {"a\xC3\xA9", U"a\u00E9"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"x\xFFy", U"x\uFFFDy"},                  // a byte that starts nothing
        {"\xE7\xAD", U"\uFFFD\uFFFD"},            // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(FontLoadTest, AMissingOrUnreadableFontFailsWithAMessageNamingTheFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "matchfall_font_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path garbage = dir / "broken.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // font is loaded.
    std::ofstream(garbage) << "this is not a font";
    const std::filesystem::path missing = dir / "missing.ttc";

    for (const auto& path : {missing, garbage}) {
        const FontLoad load = Font::Load(path);
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find(path.string()), std::string::npos) << load.error;
    }
    std::filesystem::remove_all(dir);
}

TEST(FontLoadTest, SelectsTheFaceOfACollectionByFamily) {
    // A collection file holds several faces, so the family name decides which one is used. A
    // family that is not in it must fail, not fall back to another face, and the message must name
    // both the file and the family.
    const char* path = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    const FontLoad sc = Font::Load(path, "Noto Sans CJK SC");
    ASSERT_TRUE(sc) << sc.error;
    EXPECT_EQ(sc.font->family(), "Noto Sans CJK SC");
    const FontLoad none = Font::Load(path, "No Such Family");
    EXPECT_FALSE(none);
    EXPECT_NE(none.error.find(path), std::string::npos);
    EXPECT_NE(none.error.find("No Such Family"), std::string::npos);
}

// Loads the default font once for all tests of the suite. Glyphs drawn by one test stay in its
// atlas for the next, so tests here should not count pages or rows.
struct LayoutWithFont : ::testing::Test {
    static void SetUpTestSuite() {
        FontLoad load = Font::LoadDefault();
        ASSERT_TRUE(load) << load.error;
        font = load.font;
    }
    // A static member would otherwise keep the font alive until the program exits.
    static void TearDownTestSuite() { font.reset(); }
    static inline std::shared_ptr<Font> font;
};

TEST_F(LayoutWithFont, TheDefaultFontHasTheGameChineseTexts) {
    for (char32_t c : DecodeUtf8("等级0123456789%开始商店"))
        EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
    const Font::GlyphImage& image = font->Image(U'等');
    EXPECT_FALSE(image.empty);
    EXPECT_GT(image.box.width, 0.5f);  // an ideograph fills most of its em
    // A space can be looked up like other glyphs but has no raster, which the empty flag reports.
    EXPECT_TRUE(font->Image(U' ').empty);
}

// A page holds only the rows its glyphs have filled; growing it, and starting the next page, leaves
// every raster where its uv says.
// The pixels of a glyph's box in its atlas page.
std::vector<uint8_t> BoxPixels(const Font& font, const Font::GlyphImage& image) {
    const Font::Page& page = font.pages()[image.page];
    // The uv is a fraction of a full page on both axes, even while the page holds fewer rows, so
    // it is scaled by kPageSize and not by page.rows. Rounding removes the float error of the
    // division: 3 / kPageSize comes back as 3.
    const int x0 = static_cast<int>(std::lround(image.uv.x * Font::kPageSize));
    const int y0 = static_cast<int>(std::lround(image.uv.y * Font::kPageSize));
    const int w = static_cast<int>(std::lround(image.uv.width * Font::kPageSize));
    const int h = static_cast<int>(std::lround(image.uv.height * Font::kPageSize));
    std::vector<uint8_t> out;
    // Reading on would run past the end of the pixel buffer. The empty result is what callers test
    // for.
    if (y0 + h > page.rows) return out;  // outside the rows the page holds
    // Pixels are one byte each and a row is kPageSize bytes long, so row y starts at y *
    // kPageSize.
    for (int y = y0; y < y0 + h; ++y)
        out.insert(out.end(), page.pixels.begin() + y * Font::kPageSize + x0,
                   page.pixels.begin() + y * Font::kPageSize + x0 + w);
    return out;
}

TEST(FontAtlasTest, PagesGrowWithTheirGlyphsAndKeepEveryRasterInPlace) {
    const FontLoad load = Font::LoadDefault();
    ASSERT_TRUE(load) << load.error;
    Font& font = *load.font;
    struct Placed {
        char32_t cp;
        Font::GlyphImage image;
        std::vector<uint8_t> raster;  // its box's pixels right after it was made
    };
    const auto boxPixels = [&](const Font::GlyphImage& image) { return BoxPixels(font, image); };
    std::vector<Placed> placed;
    const auto add = [&](char32_t cp) {
        const Font::GlyphImage image = font.Image(cp);
        // Glyphs without a raster are left out, since the check below demands pixels for each one
        // recorded.
        if (!image.empty) placed.push_back({cp, image, boxPixels(image)});
    };
    add(U'A');
    ASSERT_EQ(font.pages().size(), 1u);
    EXPECT_LT(font.pages()[0].rows, Font::kPageSize / 8) << "one glyph takes a sliver of a page";
    // Walks the ideographs from U+4E00 until a second page appears. The limit of 2000 code points
    // ends the loop if that never happens. The page count is tested after each add, so the glyph
    // that opened the second page is recorded too.
    for (char32_t cp = 0x4E00; font.pages().size() < 2 && cp < 0x4E00 + 2000; ++cp)
        if (font.HasGlyph(cp)) add(cp);
    ASSERT_EQ(font.pages().size(), 2u) << "enough ideographs fill a page";
    for (const Font::Page& page : font.pages()) {
        EXPECT_LE(page.rows, Font::kPageSize);
        EXPECT_EQ(page.pixels.size(), static_cast<size_t>(page.rows) * Font::kPageSize);
    }
    for (const Placed& p : placed) {
        const std::vector<uint8_t> now = boxPixels(p.image);
        ASSERT_FALSE(p.raster.empty()) << static_cast<int>(p.cp);
        EXPECT_EQ(now, p.raster) << "glyph " << static_cast<int>(p.cp) << " moved or was overwritten";
        // Two blank boxes would also compare equal, so at least one bright pixel is required.
        EXPECT_GT(*std::max_element(now.begin(), now.end()), 128)
            << "glyph " << static_cast<int>(p.cp) << " is blank";
    }
}

// A glyph's field read back from the glyph cache is the one rasterised, placed alike; an entry that is
// cut short is rasterised again, and a font without a cache keeps nothing.
TEST(FontGlyphCacheTest, AKeptFieldComesBackAsRasterisedAndATornOneIsRasterisedAgain) {
    const std::filesystem::path dir = std::filesystem::path(MATCHFALL_BINARY_DIR) / "font_glyph_cache_test";
    // Entries left by an earlier run would upset the count of files and the check that no folder
    // was made.
    std::filesystem::remove_all(dir);
    // Each call loads a new font with an empty atlas, so a glyph can come only from the rasteriser
    // or from the files on disk, not from an earlier draw. The cache is set before the first glyph
    // is asked for.
    const auto fresh = [&](bool cached) {
        FontLoad load = Font::LoadDefault();
        EXPECT_TRUE(load) << load.error;
        if (cached) load.font->SetGlyphCache(DerivedFileCache(dir / "glyphs"));
        return load.font;
    };
    const std::u32string glyphs = U"A等级";
    const auto draw = [&](Font& font) {
        // Images and pixels are copied out, so the result stays valid after the temporary font
        // passed in is gone.
        std::vector<std::pair<Font::GlyphImage, std::vector<uint8_t>>> out;
        for (char32_t cp : glyphs) out.emplace_back(font.Image(cp), BoxPixels(font, font.Image(cp)));
        return out;
    };
    // Compares placement box, raster size and pixels, but not the position in the atlas, which is
    // not part of what is promised here.
    const auto same = [](const auto& a, const auto& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_FALSE(a[i].first.empty);
            EXPECT_EQ(a[i].first.box.x, b[i].first.box.x);
            EXPECT_EQ(a[i].first.box.y, b[i].first.box.y);
            EXPECT_EQ(a[i].first.uv.width, b[i].first.uv.width);
            EXPECT_EQ(a[i].first.uv.height, b[i].first.uv.height);
            EXPECT_EQ(a[i].second, b[i].second) << "glyph " << i;
        }
    };

    const auto uncached = draw(*fresh(false));
    EXPECT_FALSE(std::filesystem::exists(dir));
    const auto kept = draw(*fresh(true));
    same(kept, uncached);
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "glyphs")) entries.push_back(entry.path());
    ASSERT_EQ(entries.size(), glyphs.size());

    // Read back, not rasterised: a kept field whose pixels were changed in place is drawn as kept.
    for (const auto& entry : entries) {
        // Opening for both reading and writing keeps the contents; output alone would truncate the
        // file. Only the last byte is replaced, so the length still fits and the entry is
        // accepted.
        std::fstream file(entry, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-1, std::ios::end);
        file.put(static_cast<char>(7));
    }
    const auto readBack = draw(*fresh(true));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        ASSERT_FALSE(readBack[i].second.empty());
        // A font that ignored the files would rasterise afresh and match the uncached pixels
        // exactly.
        EXPECT_NE(readBack[i].second, uncached[i].second) << "glyph " << i << " was not read from the cache";
    }

    for (const auto& entry : entries) std::filesystem::resize_file(entry, std::filesystem::file_size(entry) - 1);
    // The entries still carry the changed pixels, so matching the uncached result shows that the
    // shortened files were not used.
    same(draw(*fresh(true)), uncached);
    std::filesystem::remove_all(dir);
}

TEST_F(LayoutWithFont, AlignsLinesInTheRect) {
    const UiRect rect{0, 0, 1000, 400};
    const TextLayout left = LayOutText(*font, "等级1", 100, 1, TextAnchor::MiddleLeft, rect, false);
    const TextLayout centre = LayOutText(*font, "等级1", 100, 1, TextAnchor::MiddleCenter, rect, false);
    const TextLayout right = LayOutText(*font, "等级1", 100, 1, TextAnchor::LowerRight, rect, false);
    ASSERT_EQ(left.glyphs.size(), 3u);
    EXPECT_NEAR(left.glyphs[0].pen.x, 0, 1e-3f);
    EXPECT_NEAR(left.glyphs[1].pen.x, 100, 1.0f);  // ideographs advance one em
    // Half of the width left over lies before the first glyph.
    EXPECT_NEAR(centre.glyphs[0].pen.x, (1000 - centre.size.x) / 2, 1e-3f);
    EXPECT_NEAR(right.glyphs.back().pen.x + font->Advance(U'1') * 100, 1000, 1e-2f);
    // Middle: the glyphs' body is centred; lower: it sits on the bottom edge.
    const float body = (font->ascender() + font->descender()) * 0.5f * 100;
    // The pen sits on the baseline and y grows upward. With an ascender of 0.9 and a descender of
    // -0.3, say, the body's middle is 30 above the pen at size 100, so the pen would be at 170 for
    // a centre of 200.
    EXPECT_NEAR(centre.glyphs[0].pen.y + body, 200, 1e-2f);
    EXPECT_NEAR(right.glyphs[0].pen.y + font->descender() * 100, 0, 1e-2f);
}

TEST_F(LayoutWithFont, WrapsAtSpacesAndBetweenIdeographs) {
    const float em = 50;
    const TextLayout words =
        LayOutText(*font, "tap to start the game", em, 1, TextAnchor::UpperLeft, {0, 0, 260, 500}, true);
    EXPECT_GE(words.lineCount, 2);
    EXPECT_LE(words.size.x, 260);
    // No line starts with a space.
    for (size_t i = 1; i < words.glyphs.size(); ++i) {
        // Glyphs of one line share a pen height, so a change between neighbours marks the start of
        // a line.
        if (words.glyphs[i].pen.y != words.glyphs[i - 1].pen.y) {
            EXPECT_NE(words.glyphs[i].cp, U' ');
        }
    }

    // The width is 4 * 50 + 1 = 201: four ideographs of one em fit, with one unit to spare for
    // rounding, and a fifth does not.
    const TextLayout hanzi =
        LayOutText(*font, "移动摇杆来控制角色", em, 1, TextAnchor::UpperLeft, {0, 0, em * 4 + 1, 500}, true);
    EXPECT_EQ(hanzi.lineCount, 3);  // 4 + 4 + 1
    // Wrapping is off here, so the three lines come from the line breaks in the text alone.
    const TextLayout lines =
        LayOutText(*font, "一\n二\n三", em, 1, TextAnchor::UpperLeft, {0, 0, 500, 500}, false);
    EXPECT_EQ(lines.lineCount, 3);
    EXPECT_NEAR(lines.glyphs[0].pen.y - lines.glyphs[1].pen.y, font->lineHeight() * em, 1e-3f);
}

}  // namespace
}  // namespace engine
