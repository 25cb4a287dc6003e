/*
 * Checks how a clip library fills itself from a folder, first with small files written for the
 * test and then with the game's real sounds. LoadFolder gives one result that carries both the
 * names that loaded and an error text for those that did not, so a load can fail as a whole and
 * still leave usable clips. Find and Names are then asked what the library really holds. The last
 * test goes on to the samples themselves, checking length, loudness, quiet edges and the loop
 * point of the music.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WavFixture.h"

namespace {

using audio_test::TempFolder;
using audio_test::WavBytes;
using audio_test::WavSample;

TEST(AudioClipLibrary, LoadsEveryWavByStemAndNamesEveryFileThatFailed) {
    TempFolder dir;
    const std::string beep = WavBytes(WavSample::S16, 1, 22050, audio_test::Tone(440, 0.05, 22050, 1, 0.5f));
    audio_test::WriteFile(dir.path() / "kick1.wav", beep);
    audio_test::WriteFile(dir.path() / "Countdown.WAV", beep);
    // Not a WAV by its extension, so it must be passed over without counting as a failure, unlike
    // the two bad .wav files below.
    audio_test::WriteFile(dir.path() / "notes.txt", "not a sound");
    audio_test::WriteFile(dir.path() / "broken.wav", "RIFF....WAVEjunk");
    audio_test::WriteFile(dir.path() / "empty.wav", "");

    engine::AudioClipLibrary library;
    const engine::FolderLoad load = library.LoadFolder(dir.path());
    // Two bad files make the whole result false even though two others loaded.
    EXPECT_FALSE(load);
    // The order is by name, not by creation: kick1 was written first, but an upper-case C sorts
    // before a lower-case k. Countdown.WAV also shows that the extension matches in either case.
    EXPECT_EQ(load.loaded, (std::vector<std::string>{"Countdown", "kick1"}));
    EXPECT_NE(load.error.find((dir.path() / "broken.wav").string()), std::string::npos) << load.error;
    EXPECT_NE(load.error.find((dir.path() / "empty.wav").string()), std::string::npos) << load.error;
    EXPECT_EQ(load.error.find("notes.txt"), std::string::npos) << load.error;

    // What loaded stays usable; names are exact.
    ASSERT_NE(library.Find("kick1"), nullptr);
    EXPECT_EQ(library.Find("kick1")->Name(), "kick1");
    EXPECT_EQ(library.Find("countdown"), nullptr);
    EXPECT_EQ(library.Find("broken"), nullptr);
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"Countdown", "kick1"}));
}

TEST(AudioClipLibrary, MissingFolderFailsNamingIt) {
    engine::AudioClipLibrary library;
    // The test never creates this folder; it relies on nothing else having made one by that name.
    const auto folder = std::filesystem::temp_directory_path() / "matchfall_no_such_sounds";
    const engine::FolderLoad load = library.LoadFolder(folder);
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find(folder.string()), std::string::npos) << load.error;
    EXPECT_TRUE(library.Names().empty());
}

// The game's own sounds, as the generator wrote them.
TEST(GameSounds, AllLoadAtSensibleLengthsAndTheMusicLoopsSeamlessly) {
    const std::filesystem::path folder = std::filesystem::path(MATCHFALL_SOURCE_DIR) / "content" / "sounds";
    engine::AudioClipLibrary library;
    const engine::FolderLoad load = library.LoadFolder(folder);
    // Stops here on failure, since the checks below need the clips.
    ASSERT_TRUE(load) << load.error;

    struct Expected {
        const char* name;
        double minSeconds, maxSeconds;
    };
    for (const Expected& e :
         {Expected{"music", 16, 30}, Expected{"complete", 0.8, 3}, Expected{"countdown", 0.05, 0.5},
          Expected{"faild", 0.8, 3}, Expected{"kick1", 0.1, 0.6}, Expected{"kick2", 0.1, 0.6},
          Expected{"kick3", 0.1, 0.6}}) {
        const auto clip = library.Find(e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_GE(clip->Seconds(), e.minSeconds) << e.name;
        EXPECT_LE(clip->Seconds(), e.maxSeconds) << e.name;
        const std::vector<float> samples = audio_test::Heard(*clip);
        EXPECT_GT(audio_test::Energy(samples), 0) << e.name;
        if (std::string(e.name) != "music") {
            // An effect starts and ends at silence, so it never clicks in or out.
            EXPECT_LT(std::fabs(samples.front()), 0.01f) << e.name;
            EXPECT_LT(std::fabs(samples.back()), 0.01f) << e.name;
        }
    }
    // 3 << 20 is 3,145,728 bytes, a ceiling of 3 MiB on the music file.
    EXPECT_LT(std::filesystem::file_size(folder / "music.wav"), 3u << 20);

    // The jump from the last frame back to the first is no bigger than the steps inside the music.
    const std::vector<float> music = audio_test::Heard(*library.Find("music"));
    double largestStep = 0;
    // std::max rather than std::fmax: GCC 12 crashes vectorising an fmax reduction for ARM64 at -O3.
    for (std::size_t i = 2; i < music.size(); i += 2)
        largestStep = std::max(largestStep, static_cast<double>(std::fabs(music[i] - music[i - 2])));
    // Samples are interleaved in stereo, so size() - 2 is the left sample of the last frame and
    // front() the left sample of the first. The limit is a quarter of the largest step: with a
    // largest step of 0.2, the jump must stay under 0.05.
    EXPECT_LT(std::fabs(music.front() - music[music.size() - 2]), 0.25 * largestStep);
}

}  // namespace
