// Writes 16-bit PCM WAV files: the format every platform's loader reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sounds {

// Mono samples in [-1, 1], rounded to 16 bits. Returns false, with the reason, when the file cannot be
// written.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& mono, int sampleRate,
              std::string& error);

}  // namespace sounds
