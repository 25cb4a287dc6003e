// Text compression: round trips, the format the bzip2 and base64 commands read, the decompression
// bound, and malformed input reported as an error.
#include "game/save/CompressUtility.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/save/ShellCommand.h"

namespace {

using game::CompressError;
using game::CompressUtility;

// Pairs of a case name and its text, shared by the round trip and the command test. The binary
// text holds each byte value once, zero included, so a length taken from a terminator would cut it
// short.
std::vector<std::pair<std::string, std::string>> Texts() {
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    std::string large;
    // The factor makes neighbouring lines differ: i = 1 gives 7919, i = 2 gives 15838 - 10007 =
    // 5831. The largest product, 19999 * 7919, is about 158 million and fits an int.
    for (int i = 0; i < 20000; ++i) large += "line " + std::to_string(i * 7919 % 10007) + " 关卡\n";
    return {
        {"one byte", "a"},
        {"two bytes", "ab"},
        {"three bytes", "abc"},
        {"record", R"({"Level":1,"Vibration":true,"musicOpen":true,"Coins":0,"cellProgess":0})"},
        {"Chinese", "玩家数据：皮肤、金币与关卡"},
        {"emoji and accents", "🎮 café naïve Ω"},
        {"all byte values", binary},
        {"large", large},
        {"exactly the bound", std::string(CompressUtility::kMaxDecompressedBytes, 'z')},
    };
}

TEST(CompressUtilityTest, DecompressGivesBackTheCompressedText) {
    for (const auto& [name, text] : Texts()) {
        const std::string compressed = CompressUtility::CompressString(text);
        EXPECT_NE(compressed, text) << name;
        EXPECT_EQ(CompressUtility::DecompressString(compressed), text) << name;
    }
    // Empty text stays empty in both directions, with no stream header and no error.
    EXPECT_EQ(CompressUtility::CompressString(""), "");
    EXPECT_EQ(CompressUtility::DecompressString(""), "");
}

TEST(CompressUtilityTest, CompressedTextIsWhatTheStandardCommandsRead) {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array.
    char pattern[] = "/tmp/matchfall-compress-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path file = std::filesystem::path(pattern) / "text.b64";
    for (const auto& [name, text] : Texts()) {
        const std::string compressed = CompressUtility::CompressString(text);
        // "BZh9": a bzip2 stream of block size 9; one line of standard padded Base64.
        EXPECT_TRUE(compressed.starts_with("QlpoOT")) << name;
        EXPECT_EQ(
            compressed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos)
            << name;
        EXPECT_EQ(compressed.size() % 4, 0u) << name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the command opens the file.
        std::ofstream(file, std::ios::binary) << compressed;
        EXPECT_EQ(CommandOutput("base64 -d " + file.string() + " | bzip2 -d"), text) << name;
    }
    std::filesystem::remove_all(pattern);
}

TEST(CompressUtilityTest, StreamsPastTheBoundAreRefused) {
    // The bound is inclusive: a text of exactly that many bytes passes the round trip, and one
    // byte more is refused.
    const std::string justOver(CompressUtility::kMaxDecompressedBytes + 1, 'z');
    EXPECT_THROW(CompressUtility::DecompressString(CompressUtility::CompressString(justOver)), CompressError);
    // -w0 keeps the Base64 on one line; a line break would be refused for its own sake, before the
    // bound mattered.
    const std::string bomb = CommandOutput("head -c 67108864 /dev/zero | bzip2 -9 | base64 -w0");
    ASSERT_LT(bomb.size(), 400000u) << "64 MiB of zeros compress to a few kilobytes";
    EXPECT_THROW(CompressUtility::DecompressString(bomb), CompressError);
}

TEST(CompressUtilityTest, MalformedInputIsAnError) {
    const std::string good = CompressUtility::CompressString("some text for the stream");
    std::string withLineBreak = good;
    withLineBreak.insert(8, "\n");
    // Cutting 8 characters off the good text leaves a length that is still a multiple of 4, so
    // that case passes the length rule and has to fail in the bzip2 stream.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"length not a multiple of 4", "abc"},
        {"character outside the alphabet", "ab*d"},
        {"padding in the middle", "ab=dabcd"},
        {"only padding", "===="},
        {"line break", withLineBreak},
        {"Base64 of plain text", "aGVsbG8gd29ybGQ="},
        {"stream cut short", good.substr(0, good.size() - 8)},
        {"stream header only", "QlpoOQ=="},
        {"bytes after the stream", CommandOutput("(printf x | bzip2 -9; printf AAA) | base64 -w0")},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_THROW(CompressUtility::DecompressString(text), CompressError) << name;
    }
}

}  // namespace
