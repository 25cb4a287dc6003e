// Text compression for stored records: Base64 (standard alphabet, padded, no line breaks) of a bzip2
// stream of block size 9 holding the text's UTF-8 bytes. Decompressing refuses malformed input and any
// stream that would expand past kMaxDecompressedBytes, so a hostile stored text cannot exhaust memory.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// Malformed Base64, a damaged or truncated bzip2 stream, or one that expands past the bound.
class CompressError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CompressUtility {
public:
    // 1 MiB: far above any record the game writes, far below what a decompression bomb would reach.
    static constexpr size_t kMaxDecompressedBytes = size_t{1} << 20;

    // Empty text gives the empty string.
    static std::string CompressString(std::string_view text);
    // Empty text gives the empty string; bad input throws CompressError.
    static std::string DecompressString(std::string_view text);
};

}  // namespace game
