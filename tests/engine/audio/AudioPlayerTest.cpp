/*
 * Drives an audio player through a mixer that has no device, so that each test decides exactly how
 * many frames pass. A player starts voices in the mixer, one for its clip and one for each
 * one-shot, and its volume and mute reach the voices already sounding. Rendering by hand returns
 * the mixed samples and moves the voices on, while PlayingCount shows how many are left. The
 * levels are mostly eighths and quarters, which survive 16-bit storage exactly, so the outputs can
 * be compared with plain equality.
 */
#include "engine/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioPlayer;
using engine::Mixer;

// FromSamples takes interleaved stereo, hence two values for each frame.
std::shared_ptr<const AudioClip> Constant(std::size_t frames, float value, const char* name) {
    return AudioClip::FromSamples(name, std::vector<float>(frames * 2, value));
}

// The left channel of the next frames.
std::vector<float> Left(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2);
    mixer.Render(out.data(), frames);
    std::vector<float> left;
    for (std::size_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
    return left;
}

class AudioPlayerTest : public ::testing::Test {
protected:
    Mixer mixer;
    const std::shared_ptr<const AudioClip> music = Constant(4, 0.25f, "music");
    const std::shared_ptr<const AudioClip> kick = Constant(3, 0.5f, "kick1");
};

TEST_F(AudioPlayerTest, OneShotMixesOverTheLoopingClip) {
    AudioPlayer source(mixer);
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    // Puts the music two frames into its four, so the five frames rendered next cross its loop
    // point. The kick lasts for the first three of them: 0.25 + 0.5 = 0.75, then 0.25 alone.
    Left(mixer, 2);
    source.PlayOneShot(kick);
    EXPECT_EQ(Left(mixer, 5), (std::vector<float>{0.75f, 0.75f, 0.75f, 0.25f, 0.25f}));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Clip(), music);  // the one-shot did not replace the clip
}

TEST_F(AudioPlayerTest, MuteSilencesClipAndOneShotsWhileTheyPlayOn) {
    AudioPlayer source(mixer);
    source.SetClip(music);
    source.SetLoop(true);
    source.SetMute(true);
    source.Play();
    source.PlayOneShot(kick);
    // The muted frames still use up the clips: two of the kick's three frames pass here unheard.
    EXPECT_EQ(Left(mixer, 2), (std::vector<float>{0, 0}));
    EXPECT_TRUE(source.IsPlaying());
    source.SetMute(false);
    EXPECT_EQ(Left(mixer, 2),
              (std::vector<float>{0.75f, 0.25f}));  // the kick's third frame, then music alone
}

TEST_F(AudioPlayerTest, VolumeScalesEverythingAndIsClamped) {
    AudioPlayer source(mixer);
    source.SetClip(music);
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(kick, 0.5f);
    // The clip gives 0.25 * 0.5; the one-shot gives 0.5 times its own 0.5 times the player's 0.5.
    // Both come to 0.125.
    EXPECT_EQ(Left(mixer, 1), (std::vector<float>{0.125f + 0.125f}));
    source.SetVolume(3.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
    // At the clamped volume of 1 the one-shot keeps its own scale of 0.5, so it adds 0.5 * 0.5 =
    // 0.25 to the music's 0.25.
    EXPECT_EQ(Left(mixer, 1), (std::vector<float>{0.25f + 0.25f}));
}

TEST_F(AudioPlayerTest, PlayRestartsStopStopsEverything) {
    AudioPlayer source(mixer);
    source.Play();  // no clip yet: nothing plays
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 0u);

    source.SetClip(AudioClip::FromSamples("ramp", {0.125f, 0.125f, 0.25f, 0.25f, 0.375f, 0.375f}));
    source.Play();
    Left(mixer, 2);
    // Two of three frames have played. Had the voice carried on, the next left sample would be
    // 0.375; a restart gives 0.125, and the count of 1 shows that the first voice was replaced,
    // not joined.
    source.Play();
    EXPECT_EQ(Left(mixer, 1), (std::vector<float>{0.125f}));
    EXPECT_EQ(mixer.PlayingCount(), 1u);

    source.PlayOneShot(kick);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST_F(AudioPlayerTest, ANonLoopingClipEndsAndAnotherClipStopsTheOld) {
    AudioPlayer source(mixer);
    source.SetClip(kick);
    source.Play();
    // Exactly the kick's length: the voice is over once its last frame is rendered, with no
    // further call needed.
    Left(mixer, 3);
    EXPECT_FALSE(source.IsPlaying());

    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    source.SetClip(kick);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST_F(AudioPlayerTest, CopyTakesSettingsButNotVoicesAndDestructionStops) {
    auto original = std::make_unique<AudioPlayer>(mixer);
    original->SetClip(music);
    original->SetLoop(true);
    original->SetVolume(0.5f);
    original->SetMute(true);
    original->Play();
    original->PlayOneShot(kick);

    AudioPlayer copy(*original);
    EXPECT_EQ(copy.Clip(), music);
    EXPECT_TRUE(copy.Loop());
    EXPECT_EQ(copy.Volume(), 0.5f);
    EXPECT_TRUE(copy.Mute());
    EXPECT_FALSE(copy.IsPlaying());
    copy.Stop();
    EXPECT_EQ(mixer.PlayingCount(), 2u);  // the copy's Stop left the original's voices alone

    original.reset();
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

// Headless: nothing is heard, but the source plays in game time as it would with a device.
TEST_F(AudioPlayerTest, HeadlessSourcesPlayInGameTime) {
    AudioPlayer source(mixer);
    // 441 frames are 10 ms at 44100 Hz. Each 5 ms step is 220.5 frames, so the halves have to add
    // up for the clip to end on the second step.
    source.SetClip(Constant(441, 0.1f, "tick"));
    source.Play();
    mixer.Advance(0.005);
    EXPECT_TRUE(source.IsPlaying());
    mixer.Advance(0.005);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
