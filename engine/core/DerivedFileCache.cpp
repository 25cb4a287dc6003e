/*
 * Stores derived bytes one entry per file, a fixed header followed by the payload. Find and Keep
 * both take the file name from EntryOf, so a source that changed in between leads to another name
 * and a miss. File errors are not reported: Find answers nullopt and Keep returns quietly, which
 * leaves the caller to derive the bytes again.
 */
#include "engine/core/DerivedFileCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

namespace engine {
namespace {

constexpr char kMagic[4] = {'M', 'F', 'D', 'C'};

// Written and read as raw memory, so this layout is the file format: 4 + 4 + 8 = 16 bytes, with
// length on an 8-byte boundary.
struct Header {
    char magic[4];
    uint32_t reserved;
    uint64_t length;  // of the bytes after the header, exactly
};

}  // namespace

std::filesystem::path DerivedFileCache::EntryOf(const std::filesystem::path& source, std::string_view variant) const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(source, ec);
    if (ec) return {};
    const auto changed = std::filesystem::last_write_time(source, ec);
    if (ec) return {};
    // The line breaks keep neighbouring values apart: without them size 12 with time 3 would read
    // the same as size 1 with time 23.
    const std::string key = std::filesystem::absolute(source, ec).string() + '\n' + std::to_string(size) + '\n' +
                            std::to_string(changed.time_since_epoch().count()) + '\n' + std::string(variant);
    char name[32];
    std::snprintf(name, sizeof name, "%016zx.bin", std::hash<std::string>{}(key));
    return folder_ / name;
}

std::optional<std::vector<uint8_t>> DerivedFileCache::Find(const std::filesystem::path& source,
                                                           std::string_view variant, size_t largest) const {
    if (folder_.empty()) return std::nullopt;
    const std::filesystem::path entry = EntryOf(source, variant);
    if (entry.empty()) return std::nullopt;
    std::ifstream in(entry, std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    // The length is checked before the allocation below, so a damaged header cannot ask for more
    // than the caller's limit.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.length > largest) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(header.length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    // Exactly the bytes and nothing after them.
    if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
    return bytes;
}

void DerivedFileCache::Keep(const std::filesystem::path& source, std::string_view variant,
                            std::span<const uint8_t> bytes) const {
    if (folder_.empty()) return;
    const std::filesystem::path entry = EntryOf(source, variant);
    if (entry.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path temporary = entry.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Header header{};
        std::memcpy(header.magic, kMagic, sizeof kMagic);
        header.length = bytes.size();
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream failed too, so this one test also covers a
        // folder that could not be created.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The block above has closed the stream by now. On POSIX the rename replaces an older entry in
    // one step, so a reader finds either the old file or the new one.
    std::filesystem::rename(temporary, entry, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace engine
