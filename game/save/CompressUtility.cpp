/*
 * Packs text as bzip2 wrapped in Base64 and unpacks it again, wholly in memory. Compressing runs
 * bzip2 first and EncodeBase64 last; decompressing goes the other way, feeding the decoded bytes
 * to a bz_stream whose output buffer has a fixed size. Faults found along the way are thrown as
 * CompressError, which SingletonData::GetData catches to fall back to a fresh record.
 */
#include "game/save/CompressUtility.h"

#include <bzlib.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace game {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string EncodeBase64(const std::vector<char>& bytes) {
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k) {
            // Missing bytes of the last group count as zero. The unsigned cast matters: a negative
            // char would sign-extend and overwrite the bytes already shifted in.
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        // n bytes need n + 1 characters, and '=' fills the rest. The single byte 0x4D becomes the
        // group 0x4D0000, whose first two indexes are 19 and 16, giving "TQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3f] : '=';
    }
    return out;
}

std::vector<char> DecodeBase64(std::string_view text) {
    // Built once, on the first call. Characters outside the alphabet map to -1, '=' included, so
    // padding anywhere but at the very end is refused below.
    static const std::array<int, 256> values = [] {
        std::array<int, 256> table{};
        table.fill(-1);
        for (size_t i = 0; i < kAlphabet.size(); ++i)
            table[static_cast<unsigned char>(kAlphabet[i])] = int(i);
        return table;
    }();
    if (text.size() % 4 != 0) throw CompressError("Base64 text length is not a multiple of 4");
    // Counts at most two trailing '='; a third one is looked up like any other character and
    // throws.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    std::vector<char> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            const size_t at = i + k;
            const bool pad = at >= text.size() - padding;
            const int value = pad ? 0 : values[static_cast<unsigned char>(text[at])];
            if (value < 0) throw CompressError("invalid Base64 character at offset " + std::to_string(at));
            group = group << 6 | static_cast<uint32_t>(value);
        }
        // Only the last group can be short: "TQ==" has padding 2 and keeps 3 - 2 = 1 byte.
        const size_t keep = i + 4 == text.size() ? 3 - padding : 3;
        for (size_t k = 0; k < keep; ++k) bytes.push_back(static_cast<char>((group >> (16 - 8 * k)) & 0xff));
    }
    return bytes;
}

}  // namespace

std::string CompressUtility::CompressString(std::string_view text) {
    if (text.empty()) return {};
    // Keeps the buffer size computed below, about 1.01 times the text plus 601, within the
    // unsigned int that bzip2 takes.
    if (text.size() > UINT_MAX / 2) throw CompressError("text too large to compress");
    // bzip2's documented worst case: 1% larger plus 600 bytes.
    std::vector<char> out(text.size() + text.size() / 100 + 601);
    // Passed in as the buffer's capacity; bzip2 sets it to the number of bytes written.
    auto outSize = static_cast<unsigned int>(out.size());
    const int status = BZ2_bzBuffToBuffCompress(out.data(), &outSize, const_cast<char*>(text.data()),
                                                static_cast<unsigned int>(text.size()), /*blockSize100k=*/9,
                                                /*verbosity=*/0, /*workFactor=*/0);
    if (status != BZ_OK)
        throw CompressError("bzip2 compression failed with status " + std::to_string(status));
    out.resize(outSize);
    return EncodeBase64(out);
}

std::string CompressUtility::DecompressString(std::string_view text) {
    if (text.empty()) return {};
    std::vector<char> input = DecodeBase64(text);
    if (input.size() > UINT_MAX) throw CompressError("compressed text too large");

    // The zeroed allocator members make bzip2 use its default malloc and free.
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) throw CompressError("bzip2 decompressor unavailable");
    stream.next_in = input.data();
    stream.avail_in = static_cast<unsigned int>(input.size());
    // One byte past the bound tells an oversized stream from one of exactly the bound.
    std::string out(kMaxDecompressedBytes + 1, '\0');
    stream.next_out = out.data();
    stream.avail_out = static_cast<unsigned int>(out.size());
    int status;
    // BZ_OK means only that more work may remain, so the loop needs its own ways to stop. A call
    // that neither takes input nor gives output would repeat forever on a truncated stream;
    // comparing the sum of both counters before and after catches it.
    for (;;) {
        const uint64_t before = uint64_t{stream.avail_in} + stream.avail_out;
        status = BZ2_bzDecompress(&stream);
        if (status != BZ_OK) break;                                         // ended, or damaged
        if (stream.avail_out == 0) break;                                   // past the bound
        if (uint64_t{stream.avail_in} + stream.avail_out == before) break;  // input ended mid-stream
    }
    const size_t produced = out.size() - stream.avail_out;
    const unsigned int leftover = stream.avail_in;
    // Releases the decompressor before the checks below, so that none of their throws leaks its
    // state.
    BZ2_bzDecompressEnd(&stream);

    // Tested before the status: a run stopped by a full buffer may still have BZ_OK and would
    // otherwise be reported as truncated.
    if (produced > kMaxDecompressedBytes) {
        throw CompressError("decompressed text exceeds " + std::to_string(kMaxDecompressedBytes) + " bytes");
    }
    if (status != BZ_STREAM_END) {
        throw CompressError(status == BZ_OK
                                ? "bzip2 stream is truncated"
                                : "bzip2 stream is damaged (status " + std::to_string(status) + ")");
    }
    if (leftover != 0) throw CompressError("bytes follow the end of the bzip2 stream");
    out.resize(produced);
    return out;
}

}  // namespace game
