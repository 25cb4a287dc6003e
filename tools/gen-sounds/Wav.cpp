/*
 * Builds the whole WAV file in memory, a 44-byte header followed by the samples, and writes it in
 * one go.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace sounds {
namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
    // Lowest byte first, as RIFF requires: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& mono, int sampleRate,
              std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
    std::string out = "RIFF";
    // The size counts what follows this field: 36 more header bytes plus the data.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);
    Put(out, static_cast<std::uint32_t>(sampleRate * 2), 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : mono) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    // Checked after close, so that a failed open, write or final flush shows up here.
    if (!file) {
        error = "cannot write \"" + path.string() + "\"";
        return false;
    }
    return true;
}

}  // namespace sounds
