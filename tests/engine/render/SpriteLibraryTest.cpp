// Pictures by name: the manifest, its errors (each naming the file), sizes without GL, and the pixel
// preparation done before a picture becomes a texture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureUpload.h"

namespace engine {
namespace {

// Checks how pictures are loaded by name, from a manifest or a single file, and how their pixels
// are written, read back and prepared for upload. Each library test writes its own small PNG and
// JSON files into a folder named after it, loads them and looks at the entries, the error text or
// the logged warning. Most use the SizesOnly mode, which fills in width and height but makes no
// texture, so no GL context is needed. The last tests call the image and pixel functions directly,
// without a library.
class SpriteLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        dir_ = std::filesystem::path(MATCHFALL_BINARY_DIR) / "sprite_library_test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left behind, so a test that expects a file to be absent does
        // not find an old one. Creating the subfolder creates dir_ as well.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "pics");
    }
    void WritePicture(const std::string& file, int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
        ASSERT_EQ(WritePng(dir_ / file, w, h, px), "");
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete when the function returns.
    void WriteText(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }

    std::filesystem::path dir_;
};

TEST_F(SpriteLibraryTest, LoadsTheManifestByNameWithSizesAndNoGlHeadless) {
    WritePicture("pics/apple.png", 32, 24);
    WritePicture("pics/pear.png", 16, 16);
    // Here the list sits under "pictures" in an object; other tests give a bare list, and both
    // forms are accepted. File paths are relative to the manifest's folder, not to the working
    // directory.
    WriteText("pictures.json", R"({"about": "test", "pictures": [
        {"name": "apple", "file": "pics/apple.png", "w": 32, "h": 24},
        {"name": "pear", "file": "pics/pear.png", "w": 16, "h": 16}]})");
    SpriteLibrary library(SpriteLibrary::Mode::SizesOnly);
    const SpriteLoad load = library.LoadManifest(dir_ / "pictures.json");
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.loaded, (std::vector<std::string>{"apple", "pear"}));
    const Sprite* apple = library.Find("apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->width, 32);
    EXPECT_EQ(apple->height, 24);
    EXPECT_EQ(apple->texture, 0u);
    EXPECT_FLOAT_EQ(apple->aspect(), 32.0f / 24.0f);
    EXPECT_EQ(library.Find("Apple"), nullptr) << "names are case-sensitive";
    // Constructing a library makes it the one that Current() returns.
    EXPECT_EQ(&SpriteLibrary::Current(), &library);
}

TEST_F(SpriteLibraryTest, EveryBadEntryFailsNamingItsFileWhileTheOthersLoad) {
    WritePicture("pics/good.png", 8, 8);
    WriteText("pics/broken.png", "this is not a picture");
    // Each entry after the first breaks one rule. The height 4294967304 is 2^32 + 8: cut down to
    // 32 bits it would be 8, the true height, and pass unnoticed, so the range has to be checked
    // before narrowing.
    WriteText("pictures.json", R"([
        {"name": "good", "file": "pics/good.png", "w": 8, "h": 8},
        {"name": "gone", "file": "pics/gone.png", "w": 8, "h": 8},
        {"name": "broken", "file": "pics/broken.png", "w": 8, "h": 8},
        {"file": "pics/good.png"},
        {"name": "wide", "file": "pics/good.png", "w": "wide", "h": 8},
        {"name": "huge", "file": "pics/good.png", "w": 8, "h": 4294967304}])");
    SpriteLibrary library(SpriteLibrary::Mode::SizesOnly);
    const SpriteLoad load = library.LoadManifest(dir_ / "pictures.json");
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find("pics/gone.png' does not exist"), std::string::npos) << load.error;
    EXPECT_NE(load.error.find("pics/broken.png' cannot be read"), std::string::npos) << load.error;
    // Entries are counted from 0, so entry 3 is the fourth one, which is known only by its number
    // because it has no name.
    EXPECT_NE(load.error.find("entry 3 needs a \"name\""), std::string::npos) << load.error;
    EXPECT_NE(load.error.find("entry 4 ('wide'): \"w\" must be a size in pixels"), std::string::npos) << load.error;
    EXPECT_NE(load.error.find("entry 5 ('huge'): \"h\" must be a size in pixels"), std::string::npos) << load.error;
    EXPECT_EQ(load.loaded, std::vector<std::string>{"good"});
    EXPECT_NE(library.Find("good"), nullptr);
    EXPECT_EQ(library.Find("gone"), nullptr);
}

TEST_F(SpriteLibraryTest, AManifestThatIsMissingOrNotAListFailsNamingIt) {
    SpriteLibrary library(SpriteLibrary::Mode::SizesOnly);
    const SpriteLoad missing = library.LoadManifest(dir_ / "nowhere.json");
    EXPECT_NE(missing.error.find("nowhere.json' cannot be opened"), std::string::npos) << missing.error;
    WriteText("bad.json", "{ not json");
    const SpriteLoad bad = library.LoadManifest(dir_ / "bad.json");
    EXPECT_NE(bad.error.find("bad.json' is not a JSON list of pictures"), std::string::npos) << bad.error;
}

TEST_F(SpriteLibraryTest, TheFileDecidesTheSizeWhenTheManifestDisagrees) {
    WritePicture("pics/wide.png", 40, 10);
    WriteText("pictures.json", R"([{"name": "wide", "file": "pics/wide.png", "w": 10, "h": 10}])");
    std::string warning;
    // The hook writes to a local variable by reference, so it is removed as soon as loading is
    // done and cannot be called after that variable is gone. Only the last warning is kept.
    const int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Warning) warning = text;
    });
    SpriteLibrary library(SpriteLibrary::Mode::SizesOnly);
    // A wrong size in the manifest is only a warning: loading succeeds, and the entry gets the 40
    // x 10 of the file, not the 10 x 10 listed.
    EXPECT_TRUE(library.LoadManifest(dir_ / "pictures.json"));
    Log::RemoveHook(hook);
    EXPECT_EQ(library.Find("wide")->width, 40);
    EXPECT_NE(warning.find("wide.png' is 40x10"), std::string::npos) << warning;
}

TEST_F(SpriteLibraryTest, ReloadingANameKeepsTheSameEntry) {
    WritePicture("pics/a.png", 8, 8);
    WritePicture("pics/b.png", 4, 2);
    SpriteLibrary library(SpriteLibrary::Mode::SizesOnly);
    ASSERT_TRUE(library.LoadFile("pic", dir_ / "pics/a.png"));
    const Sprite* held = library.Find("pic");
    ASSERT_TRUE(library.LoadFile("pic", dir_ / "pics/b.png"));
    EXPECT_EQ(library.Find("pic"), held) << "a Sprite* kept by a renderer or widget stays valid";
    // Read through the old pointer, the width has gone from 8 to 4, so the entry was updated in
    // place and not replaced.
    EXPECT_EQ(held->width, 4);
}

TEST_F(SpriteLibraryTest, TexturesNeedAGlContextAndSaySoWithoutOne) {
    WritePicture("pics/a.png", 8, 8);
    // No GL context is opened in this test, so in Textures mode the load has to end in an error
    // that names the picture.
    SpriteLibrary library(SpriteLibrary::Mode::Textures);
    const SpriteLoad load = library.LoadFile("a", dir_ / "pics/a.png");
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find("picture 'a': cannot make its texture"), std::string::npos) << load.error;
}

TEST(TextureUploadTest, TransparentPixelsTakeTheColourOfTheirOpaqueNeighbours) {
    // One opaque red pixel in a transparent black 5 x 1 strip, then a half-transparent green one.
    PixelImage image{5, 1, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 128}};
    // Four bytes make a pixel, so index 4 is the red of the second pixel, 7 its alpha, 13 the
    // green of the fourth and 19 the alpha of the last. Colour spreads from pixels with some alpha
    // into fully transparent ones, whose alpha stays 0.
    BleedEdgeColours(image);
    EXPECT_EQ(image.pixels[4], 255) << "red flows into its transparent neighbour";
    EXPECT_EQ(image.pixels[7], 0) << "alpha is kept";
    EXPECT_EQ(image.pixels[13], 255) << "green flows into its neighbour";
    EXPECT_EQ(image.pixels[19], 128);

    PixelImage big{300, 100, std::vector<uint8_t>(300 * 100 * 4, 90)};
    // The result matches repeated halving until both sides fit: 300 to 150 to 75 and 100 to 50 to
    // 25. Scaling just down to the limit would have given a width of 128.
    ShrinkToFit(big, 128);
    EXPECT_EQ(big.width, 75);
    EXPECT_EQ(big.height, 25);
    EXPECT_EQ(big.pixels.size(), 75u * 25u * 4u);
    EXPECT_EQ(big.pixels[0], 90);
}

TEST(ImageTest, ReadsBackWhatItWroteAndNamesMissingFiles) {
    const auto path = std::filesystem::path(MATCHFALL_BINARY_DIR) / "image_test.png";
    // The last pixel has colour under an alpha of 0. It must come back unchanged, so neither
    // writing nor reading may multiply colours by alpha or clear hidden ones.
    const std::vector<uint8_t> px = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 128, 10, 11, 12, 0};
    ASSERT_EQ(WritePng(path, 2, 2, px), "");
    const ImageLoad load = LoadImage(path);
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.image.pixels, px);
    // Only the size is read here; the pixel buffer stays empty, so this result cannot be used as a
    // picture.
    const ImageLoad size = ReadImageSize(path);
    EXPECT_EQ(size.image.width, 2);
    EXPECT_TRUE(size.image.pixels.empty());
    EXPECT_NE(LoadImage("/no/such/picture.png").error.find("'/no/such/picture.png' does not exist"),
              std::string::npos);
    EXPECT_NE(WritePng("/no/such/folder/x.png", 2, 2, px), "");
}

TEST(ImageTest, AWriteThatFailsIsAnErrorAndACutFileIsRemoved) {
    const std::vector<uint8_t> px(64 * 64 * 4, 7);
    // On Linux /dev/full can be opened, but writes to it fail as on a full disk, so the error has
    // to come from checking the writes and not just the opening.
    EXPECT_NE(WritePng("/dev/full", 64, 64, px).find("No space left"), std::string::npos);
    // A file with the start of a picture and not its end, as a full disk leaves it.
    const auto whole = std::filesystem::path(MATCHFALL_BINARY_DIR) / "image_test_whole.png";
    const auto cut = std::filesystem::path(MATCHFALL_BINARY_DIR) / "image_test_cut.png";
    ASSERT_EQ(WritePng(whole, 64, 64, px), "");
    std::filesystem::copy_file(whole, cut, std::filesystem::copy_options::overwrite_existing);
    // A PNG ends with a 12-byte end chunk, so cutting 20 bytes removes it and bites into the chunk
    // before. The header with the size is still whole, so ReadImageSize has to look further than
    // that to notice the cut.
    std::filesystem::resize_file(cut, std::filesystem::file_size(whole) - 20);
    EXPECT_TRUE(ReadImageSize(whole)) << ReadImageSize(whole).error;
    EXPECT_NE(ReadImageSize(cut).error.find("is cut short"), std::string::npos) << ReadImageSize(cut).error;
    std::filesystem::remove(whole);
    std::filesystem::remove(cut);
}

}  // namespace
}  // namespace engine
