// The mixer on a real SDL device: the disk driver writes every mixed sample to a file (in real time,
// hence the short clips), and a driver that does not exist stands in for a machine without sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "WavFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/Mixer.h"

namespace {

using audio_test::TempFolder;

class DiskDevice : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        // A 0.15 s cosine, so the clip's first sample is loud and easy to find in the output.
        std::vector<float> mono;
        for (int i = 0; i < 6615; ++i)
            mono.push_back(0.5f * static_cast<float>(std::cos(2 * M_PI * 440 * i / 44100.0)));
        audio_test::WriteFile(wav, audio_test::WavBytes(audio_test::WavSample::S16, 1, 44100, mono));
        engine::ClipLoad load = engine::AudioClip::Load(wav);
        ASSERT_TRUE(load) << load.error;
        clip = load.clip;
    }

    // Plays until the source is done, then closes the device so the file is complete.
    std::vector<float> PlayToFile(engine::AudioPlayer& source) {
        source.Play();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (source.IsPlaying() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(source.IsPlaying()) << "the device never finished the clip";
        mixer.CloseDevice();
        std::ifstream in(output, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    TempFolder dir;
    const std::filesystem::path output = dir.path() / "device.raw";
    const std::filesystem::path wav = dir.path() / "beep.wav";
    std::shared_ptr<const engine::AudioClip> clip;
    engine::Mixer mixer;
};

TEST_F(DiskDevice, PlayingAClipWritesItsSamples) {
    ASSERT_TRUE(mixer.OpenDevice());
    engine::AudioPlayer source(mixer);
    source.SetClip(clip);
    const std::vector<float> written = PlayToFile(source);

    const auto start = std::find_if(written.begin(), written.end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(start, written.end()) << "the device wrote only silence";
    const std::size_t at = static_cast<std::size_t>(start - written.begin());
    const std::vector<float> samples = audio_test::Heard(*clip);
    ASSERT_GE(written.size() - at, samples.size());
    const std::vector<float> heard(start, start + static_cast<std::ptrdiff_t>(samples.size()));
    EXPECT_EQ(heard, samples);
    EXPECT_DOUBLE_EQ(audio_test::Energy(written), audio_test::Energy(samples));
}

TEST_F(DiskDevice, AMutedSourceWritesSilence) {
    ASSERT_TRUE(mixer.OpenDevice());
    engine::AudioPlayer source(mixer);
    source.SetClip(clip);
    source.SetMute(true);
    const std::vector<float> written = PlayToFile(source);

    EXPECT_GE(written.size(), clip->Samples().size()) << "the device did not run for the clip's length";
    EXPECT_EQ(audio_test::Energy(written), 0.0);
}

// A machine whose audio cannot open: a warning, then the same play, only silent.
TEST(MissingDevice, WarnsAndPlaysSilently) {
    audio_test::WarningCatcher log;
    setenv("SDL_AUDIODRIVER", "nonexistent-driver", 1);
    engine::Mixer mixer;
    EXPECT_FALSE(mixer.OpenDevice());
    EXPECT_FALSE(mixer.HasDevice());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("sounds play silently"), std::string::npos) << log.warnings[0];

    engine::AudioPlayer source(mixer);
    source.SetClip(engine::AudioClip::FromSamples("tick", std::vector<float>(882, 0.5f)));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    mixer.Advance(0.02);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
