// The texture cache: a prepared picture comes back as kept; a changed picture file, another size limit,
// a torn entry or a folder that cannot be written never hand back wrong pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Gives each test its own emptied folder, named after the test, with a 2 x 2 picture in it. The
// prepared pixels (2 * 2 * 4 = 16 bytes, 1 to 16) differ from the picture's own, all 10, so a hit
// that matches them can only have come from the cache.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(MATCHFALL_BINARY_DIR) / "texture_cache_test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        picture_ = dir_ / "p.png";
        ASSERT_EQ(WritePng(picture_, 2, 2, std::vector<uint8_t>(16, 10)), "");
        prepared_.width = 2;
        prepared_.height = 2;
        prepared_.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    }
    // Names the entry only when the folder holds a single one: with several, the last one listed
    // wins, and an empty folder gives an empty path.
    std::filesystem::path Only(const std::filesystem::path& folder) const {
        std::filesystem::path found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) found = entry.path();
        return found;
    }

    std::filesystem::path dir_;
    std::filesystem::path picture_;
    PixelImage prepared_;
};

TEST_F(TextureCacheTest, KeptPixelsComeBackForTheSameFileAndLimitOnly) {
    const TextureCache cache(dir_ / "cache");
    EXPECT_FALSE(cache.Find(picture_, 1024));
    cache.Keep(picture_, 1024, prepared_);
    const auto found = cache.Find(picture_, 1024);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->width, 2);
    EXPECT_EQ(found->pixels, prepared_.pixels);
    EXPECT_FALSE(cache.Find(picture_, 512)) << "another size limit is another preparation";

    // The picture is redrawn: its old preparation is stale.
    ASSERT_EQ(WritePng(picture_, 3, 1, std::vector<uint8_t>(12, 99)), "");
    // Two writes close together may get the same time stamp, so the time is pushed on by hand to
    // make the change visible on a coarse clock.
    std::filesystem::last_write_time(picture_, std::filesystem::last_write_time(picture_) +
                                                   std::chrono::seconds(5));
    EXPECT_FALSE(cache.Find(picture_, 1024));
}

TEST_F(TextureCacheTest, TornOrForeignEntriesAreNotRead) {
    const TextureCache cache(dir_ / "cache");
    cache.Keep(picture_, 1024, prepared_);
    const std::filesystem::path entry = Only(dir_ / "cache");
    ASSERT_FALSE(entry.empty());
    const auto whole = std::filesystem::file_size(entry);
    std::filesystem::resize_file(entry, whole - 1);
    EXPECT_FALSE(cache.Find(picture_, 1024)) << "cut short";
    // Growing the file does not restore the byte cut off above: the gap and the four extra bytes
    // are filled with zeros.
    std::filesystem::resize_file(entry, whole + 4);
    EXPECT_FALSE(cache.Find(picture_, 1024)) << "longer than its pixels";
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << "not a cache entry at all";
    EXPECT_FALSE(cache.Find(picture_, 1024));
}

TEST_F(TextureCacheTest, AFolderThatCannotBeWrittenOnlyKeepsNothing) {
    // A plain file as the parent makes creating the folder fail whatever rights the test runs
    // with.
    std::ofstream(dir_ / "file") << "a file where the folder should be";
    const TextureCache blocked(dir_ / "file" / "cache");
    blocked.Keep(picture_, 1024, prepared_);
    EXPECT_FALSE(blocked.Find(picture_, 1024));
    // Without a folder, keeping must be harmless and finding must miss.
    const TextureCache none;
    none.Keep(picture_, 1024, prepared_);
    EXPECT_FALSE(none.Find(picture_, 1024));
}

}  // namespace
}  // namespace engine
