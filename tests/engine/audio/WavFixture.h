// Test helpers: WAV files of any sample kind, channel count and rate, written byte by byte so the
// loader is checked against files it did not write itself; tones; clips as heard; and a log catcher.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/core/Log.h"

namespace audio_test {

enum class WavSample { U8, S16, F32 };

inline void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string WavBytes(WavSample kind, int channels, int rate, const std::vector<float>& interleaved) {
    const int bytesPerSample = kind == WavSample::U8 ? 1 : kind == WavSample::S16 ? 2 : 4;
    std::string data;
    for (float s : interleaved) {
        const float c = std::fmax(-1.0f, std::fmin(1.0f, s));
        if (kind == WavSample::U8)
            PutLE(data, static_cast<std::uint32_t>(std::lround(c * 127.0f + 128.0f)), 1);
        if (kind == WavSample::S16)
            PutLE(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))), 2);
        if (kind == WavSample::F32) {
            std::uint32_t bits;
            std::memcpy(&bits, &c, 4);
            PutLE(data, bits, 4);
        }
    }
    std::string out = "RIFF";
    PutLE(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, kind == WavSample::F32 ? 3 : 1, 2);
    PutLE(out, static_cast<std::uint32_t>(channels), 2);
    PutLE(out, static_cast<std::uint32_t>(rate), 4);
    PutLE(out, static_cast<std::uint32_t>(rate * channels * bytesPerSample), 4);
    PutLE(out, static_cast<std::uint32_t>(channels * bytesPerSample), 2);
    PutLE(out, static_cast<std::uint32_t>(8 * bytesPerSample), 2);
    out += "data";
    PutLE(out, static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A sine on every channel alike.
inline std::vector<float> Tone(float hz, double seconds, int rate, int channels, float amplitude) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> out;
    for (std::size_t i = 0; i < frames; ++i) {
        const float s =
            amplitude * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) out.push_back(s);
    }
    return out;
}

// A clip's samples as the mixer hears them at full gain: left/right pairs, a mono sample on both sides.
inline std::vector<float> Heard(const engine::AudioClip& clip) {
    std::vector<float> out;
    out.reserve(clip.Frames() * 2);
    for (const std::int16_t s : clip.Samples()) {
        out.push_back(engine::audio_format::ToFloat(s));
        if (clip.Channels() == 1) out.push_back(out.back());
    }
    return out;
}

inline double Energy(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return sum;
}

// A fresh folder per test, removed afterwards; unique per process since tests run in parallel.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() /
                ("matchfall_audio_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Collects warnings logged while it lives.
class WarningCatcher {
public:
    WarningCatcher() {
        engine::Log::SetEcho(false);
        id_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Warning) warnings.push_back(text);
        });
    }
    ~WarningCatcher() { engine::Log::RemoveHook(id_); }
    std::vector<std::string> warnings;

private:
    int id_;
};

}  // namespace audio_test
