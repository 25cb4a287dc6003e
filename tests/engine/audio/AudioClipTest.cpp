#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "WavFixture.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"

namespace {

using audio_test::TempFolder;
using audio_test::WavBytes;
using audio_test::WavSample;

struct FormatCase {
    const char* label;
    WavSample kind;
    int channels;
    int rate;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.label;
}

class ClipFormats : public ::testing::TestWithParam<FormatCase> {};

// Whatever the file's format, the clip is stereo at the mixer's rate with the same length and level.
TEST_P(ClipFormats, ConvertsToMixerFormat) {
    const FormatCase c = GetParam();
    TempFolder dir;
    const auto file = dir.path() / "tone.wav";
    const double seconds = 0.25;
    audio_test::WriteFile(
        file, WavBytes(c.kind, c.channels, c.rate, audio_test::Tone(441, seconds, c.rate, c.channels, 0.5f)));

    const engine::ClipLoad load = engine::AudioClip::Load(file);
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.clip->Name(), "tone");
    EXPECT_NEAR(load.clip->Seconds(), seconds, 0.005);

    // Away from the clip's edges, where the resampler rings, the clip is the same sine at 44100 Hz.
    const std::vector<float> s = audio_test::Heard(*load.clip);
    const std::size_t edge = engine::audio_format::kSampleRate / 100;
    for (std::size_t f = 0; f < load.clip->Frames(); ++f) {
        ASSERT_EQ(s[2 * f], s[2 * f + 1]) << "channels differ at frame " << f;
        if (f < edge || f + edge >= load.clip->Frames()) continue;
        const double ideal =
            0.5 * std::sin(2 * M_PI * 441 * static_cast<double>(f) / engine::audio_format::kSampleRate);
        ASSERT_NEAR(s[2 * f], ideal, 0.01) << "at frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(AudioClip, ClipFormats,
                         ::testing::Values(FormatCase{"u8_mono_22050", WavSample::U8, 1, 22050},
                                           FormatCase{"s16_mono_44100", WavSample::S16, 1, 44100},
                                           FormatCase{"s16_stereo_44100", WavSample::S16, 2, 44100},
                                           FormatCase{"s16_stereo_48000", WavSample::S16, 2, 48000},
                                           FormatCase{"f32_mono_32000", WavSample::F32, 1, 32000}),
                         [](const auto& param) { return std::string(param.param.label); });

// Same format in and out: the samples arrive bit for bit.
TEST(AudioClip, ClipFormatFileLoadsExactly) {
    TempFolder dir;
    const auto file = dir.path() / "exact.wav";
    const std::vector<float> samples{0.0f, 0.25f, -0.5f, 0.75f, 1.0f, -1.0f};
    audio_test::WriteFile(file, WavBytes(WavSample::S16, 2, engine::audio_format::kSampleRate, samples));
    const engine::ClipLoad load = engine::AudioClip::Load(file);
    ASSERT_TRUE(load) << load.error;
    // As the file holds them: each level times 32767, rounded.
    EXPECT_EQ(load.clip->Samples(), (std::vector<std::int16_t>{0, 8192, -16384, 24575, 32767, -32767}));
}

// A mono file keeps one sample a frame, as the file holds it, and the mixer plays it on both sides alike.
TEST(AudioClip, MonoFileStaysMonoAndIsHeardOnBothSides) {
    TempFolder dir;
    const auto file = dir.path() / "mono.wav";
    const std::vector<float> samples{0.0f, 0.25f, -0.5f, 0.75f};
    audio_test::WriteFile(file, WavBytes(WavSample::S16, 1, engine::audio_format::kSampleRate, samples));
    const engine::ClipLoad load = engine::AudioClip::Load(file);
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.clip->Channels(), 1);
    EXPECT_EQ(load.clip->Frames(), 4u);
    EXPECT_EQ(load.clip->Samples(), (std::vector<std::int16_t>{0, 8192, -16384, 24575}));

    engine::Mixer mixer;
    mixer.Play(load.clip, 1, false);
    std::vector<float> out(2 * 4, 0.0f);
    mixer.Render(out.data(), 4);
    for (size_t frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(out[2 * frame], out[2 * frame + 1]) << "frame " << frame;
        EXPECT_NEAR(out[2 * frame], samples[frame], 1e-3) << "frame " << frame;
    }
}

// A clip loaded for its length only lasts exactly as long as the whole one, at the mixer's rate or not,
// holds no samples, and mixes as silence.
TEST(AudioClip, LengthOnlyClipLastsAsLongAndMixesSilently) {
    TempFolder dir;
    for (const FormatCase& c : {FormatCase{"s16_mono_44100", WavSample::S16, 1, 44100},
                                FormatCase{"u8_stereo_44100", WavSample::U8, 2, 44100},
                                FormatCase{"s16_mono_22050", WavSample::S16, 1, 22050}}) {
        const auto file = dir.path() / (std::string(c.label) + ".wav");
        audio_test::WriteFile(file, WavBytes(c.kind, c.channels, c.rate, audio_test::Tone(441, 0.1, c.rate, c.channels, 0.5f)));
        const engine::ClipLoad whole = engine::AudioClip::Load(file);
        const engine::ClipLoad length = engine::AudioClip::Load(file, engine::AudioClip::Content::LengthOnly);
        ASSERT_TRUE(whole && length) << c.label;
        EXPECT_EQ(length.clip->Frames(), whole.clip->Frames()) << c.label;
        EXPECT_FALSE(length.clip->HasSamples()) << c.label;

        engine::Mixer mixer;
        mixer.Play(length.clip, 1, false);
        std::vector<float> out(2 * 256, 0.0f);
        mixer.Render(out.data(), 256);
        EXPECT_EQ(audio_test::Energy(out), 0) << c.label;
        EXPECT_EQ(mixer.PlayingCount(), 1u) << c.label;
    }
}

// Levels given in [-1, 1] take the nearest 16-bit sample; beyond full scale they clamp.
TEST(AudioClip, SamplesFromLevelsRoundAndClamp) {
    const auto clip = engine::AudioClip::FromSamples("levels", {0.5f, -0.5f, 0.1f, -1.0f, 1.0f, -3.0f});
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{16384, -16384, 3277, -32768, 32767, -32768}));
}

struct BadFile {
    const char* label;
    std::string bytes;  // written as the file; "<none>" for no file, "<folder>" for a folder
    const char* reason;
};

void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.label;
}

class ClipLoadFailures : public ::testing::TestWithParam<BadFile> {};

// Every failure is a result the caller checks, naming the file and what was wrong.
TEST_P(ClipLoadFailures, FailWithMessageNamingTheFile) {
    const BadFile c = GetParam();
    TempFolder dir;
    const auto file = dir.path() / "broken_sound.wav";
    if (c.bytes == "<folder>") {
        std::filesystem::create_directories(file);
    } else if (c.bytes != "<none>") {
        audio_test::WriteFile(file, c.bytes);
    }
    const engine::ClipLoad load = engine::AudioClip::Load(file);
    EXPECT_FALSE(load);
    EXPECT_EQ(load.clip, nullptr);
    EXPECT_NE(load.error.find(file.string()), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.reason), std::string::npos) << load.error;
}

INSTANTIATE_TEST_SUITE_P(
    AudioClip, ClipLoadFailures,
    ::testing::Values(BadFile{"missing", "<none>", "no such file"},
                      BadFile{"folder", "<folder>", "is a folder"},
                      BadFile{"empty", "", "not a readable WAV"},
                      BadFile{"garbage", std::string(4096, '\x5a'), "not a readable WAV"},
                      BadFile{"truncated_header",
                              WavBytes(WavSample::S16, 1, 44100, {0.1f, 0.2f}).substr(0, 30),
                              "not a readable WAV"},
                      BadFile{"no_samples", WavBytes(WavSample::S16, 1, 44100, {}), "no samples"},
                      // Samples cut off after a whole header: a sound that would stop early.
                      BadFile{"truncated_samples",
                              WavBytes(WavSample::S16, 1, 44100, std::vector<float>(1000, 0.1f)).substr(0, 1000),
                              "not a readable WAV"}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
