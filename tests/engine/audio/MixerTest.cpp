/*
 * Tests the mixer directly, below the players that normally use it. Play hands back an id for a
 * voice, and gain, looping and stopping go through that id, even after the voice has ended. Voices
 * move on in two ways, by rendering frames into a buffer or, without a device, by advancing game
 * time, and both end a clip that does not loop at its last frame. Most tests play ramps, whose
 * sample values tell which frame of the clip a voice has reached.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioFormat.h"

namespace {

using engine::AudioClip;
using engine::Mixer;

// A clip whose frame i holds (i + 1) * step on both channels: positions can be read off the output.
std::shared_ptr<const AudioClip> Ramp(std::size_t frames, float step, const char* name = "ramp") {
    std::vector<float> s;
    // Counting from i + 1 makes even the first frame non-zero, so it cannot be mistaken for
    // silence.
    for (std::size_t i = 0; i < frames; ++i) s.insert(s.end(), 2, static_cast<float>(i + 1) * step);
    return AudioClip::FromSamples(name, std::move(s));
}

std::vector<float> Render(Mixer& mixer, std::size_t frames) {
    // Filled with a value no mix produces, so a frame that Render left untouched, or added to
    // instead of overwriting, would show up.
    std::vector<float> out(frames * 2, 123.0f);
    mixer.Render(out.data(), frames);
    return out;
}

TEST(Mixer, MixesVoicesAtTheirGainsAndEndsOneShots) {
    Mixer mixer;
    const auto clip = Ramp(4, 0.125f);
    const auto a = mixer.Play(clip, 1.0f, false);
    const auto b = mixer.Play(clip, 0.5f, false);
    const auto out = Render(mixer, 6);
    // The gains add up to 1.5: the first frame is 0.125 * 1.5 = 0.1875 and the fourth 0.5 * 1.5 =
    // 0.75. The clips end inside the buffer, and the two frames after them must be zero.
    const std::vector<float> expected{0.1875f, 0.1875f, 0.375f, 0.375f, 0.5625f, 0.5625f,
                                      0.75f,   0.75f,   0,      0,      0,       0};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST(Mixer, LoopWrapsWithoutAGapAcrossBuffers) {
    Mixer mixer;
    const auto id = mixer.Play(Ramp(3, 0.125f), 1.0f, true);
    std::vector<float> left;
    // Buffers of two frames against a clip of three put the wrap in both places: inside the second
    // buffer, and on the border between the third and the fourth.
    for (int buffer = 0; buffer < 4; ++buffer) {
        const auto out = Render(mixer, 2);
        left.push_back(out[0]);
        left.push_back(out[2]);
    }
    const std::vector<float> expected{0.125f, 0.25f, 0.375f, 0.125f, 0.25f, 0.375f, 0.125f, 0.25f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(left[i], expected[i], 1e-6) << i;
    EXPECT_TRUE(mixer.IsPlaying(id));

    // Ending the loop lets the clip run out at its end.
    mixer.SetLoop(id, false);
    // Eight frames have played, which leaves the voice with one frame of the clip, so two are
    // enough to run past its end.
    Render(mixer, 2);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(Mixer, LoudSumsBendBelowFullScale) {
    Mixer mixer;
    for (float level : {0.8f, -0.8f}) {
        const auto loud = AudioClip::FromSamples("loud", std::vector<float>(2, level));
        mixer.Play(loud, 1.0f, false);
        // Two voices at 0.8 sum to 1.6. The output must come close to full scale without reaching
        // it and keep its sign. The clip is one frame long, so both voices are gone before the
        // next level.
        mixer.Play(loud, 1.0f, false);
        const auto out = Render(mixer, 1);
        EXPECT_GT(std::fabs(out[0]), 0.99f) << level;
        EXPECT_LT(std::fabs(out[0]), 1.0f) << level;
        EXPECT_EQ(out[0] > 0, level > 0);
    }
}

TEST(Mixer, SilentVoicesKeepTheirPlace) {
    Mixer mixer;
    const auto muted = mixer.Play(Ramp(4, 0.125f), 0.0f, false);
    for (float s : Render(mixer, 2)) EXPECT_EQ(s, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(muted));
    mixer.SetGain(muted, 1.0f);
    // Two frames passed at zero gain, so the third is heard now: 3 * 0.125.
    EXPECT_NEAR(Render(mixer, 1)[0], 0.375f, 1e-6);
}

TEST(Mixer, StopAndStaleIdsAreHarmless) {
    Mixer mixer;
    const auto id = mixer.Play(Ramp(100, 0.01f), 1.0f, true);
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
    mixer.Stop(id);
    mixer.SetGain(id, 0.5f);
    // 0 is what Play returns when it starts nothing, as with the null clip below, so callers may
    // pass it back without checking.
    mixer.SetLoop(0, true);
    EXPECT_EQ(mixer.Play(nullptr, 1.0f, false), 0u);
    for (float s : Render(mixer, 4)) EXPECT_EQ(s, 0.0f);
}

TEST(Mixer, AFloodOfOneShotsStealsTheOldestButKeepsLoops) {
    Mixer mixer;
    const auto music = mixer.Play(Ramp(1000, 0.0001f), 1.0f, true);
    std::vector<engine::VoiceId> shots;
    // With the music, this asks for kMaxVoices + 6 voices, so six one-shots must give way. Nothing
    // is rendered in between, so a voice that is gone was stolen and did not simply end.
    for (std::size_t i = 0; i < Mixer::kMaxVoices + 5; ++i)
        shots.push_back(mixer.Play(Ramp(1000, 0.0001f), 1.0f, false));
    EXPECT_EQ(mixer.PlayingCount(), Mixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_FALSE(mixer.IsPlaying(shots.front()));
    EXPECT_TRUE(mixer.IsPlaying(shots.back()));
}

// Headless: no device, and game time moves voices on so sounds end when they would have been heard out.
TEST(Mixer, NullModeAdvanceEndsSoundsOnTime) {
    Mixer mixer;
    EXPECT_FALSE(mixer.HasDevice());
    const auto oneSecond = Ramp(engine::audio_format::kSampleRate, 1e-6f);
    const auto shot = mixer.Play(oneSecond, 1.0f, false);
    const auto loop = mixer.Play(oneSecond, 1.0f, true);
    // Each step is 735 frames, so 59 of them reach 43,365 of 44,100. The sixtieth must end the
    // shot, with no frame lost to rounding 1/60.
    for (int frame = 0; frame < 59; ++frame) mixer.Advance(1.0 / 60);
    EXPECT_TRUE(mixer.IsPlaying(shot));
    mixer.Advance(1.0 / 60);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    mixer.Advance(-5);  // time never runs backwards
    EXPECT_TRUE(mixer.IsPlaying(loop));
}

}  // namespace
