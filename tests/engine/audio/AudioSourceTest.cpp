// The audio source as a component of scene objects: template copies, deactivation, destruction, and
// headless play in the world's game time.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "WavFixture.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/World.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Mixer;
using engine::World;

class AudioSourceTest : public ::testing::Test {
protected:
    // Declared before world so that it outlives it: at teardown the world's sources go while the
    // mixer they were given still exists.
    Mixer mixer;
    World world;
    const std::shared_ptr<const AudioClip> music =
        AudioClip::FromSamples("music", std::vector<float>(200, 0.25f));
    const std::shared_ptr<const AudioClip> kick =
        AudioClip::FromSamples("kick1", std::vector<float>(20, 0.5f));

    // Sets every property that the template test later reads back from the copy. The source does
    // not play until the test calls Play.
    AudioSource& LoopingSource(GameObject& object) {
        auto& source = object.AddComponent<AudioSource>(mixer);
        source.SetClip(music);
        source.SetLoop(true);
        source.SetVolume(0.5f);
        source.SetMute(true);
        return source;
    }
};

TEST_F(AudioSourceTest, TemplateCopyTakesSettingsButStartsSilent) {
    GameObject& speaker = world.CreateObject("speaker");
    AudioSource& source = LoopingSource(speaker);
    source.Play();
    source.PlayOneShot(kick);

    // Only the settings come across. The count of 2 below is the original's clip and one-shot,
    // which the copying neither stops nor doubles.
    AudioSource& copy = world.Instantiate(source);
    EXPECT_EQ(copy.clip(), music);
    EXPECT_TRUE(copy.loop());
    EXPECT_EQ(copy.volume(), 0.5f);
    EXPECT_TRUE(copy.mute());
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 2u);

    copy.Play();
    EXPECT_TRUE(copy.isPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 3u);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingStopsEverything) {
    GameObject& speaker = world.CreateObject("speaker");
    AudioSource& source = LoopingSource(speaker);
    source.Play();
    source.PlayOneShot(kick);
    // Stops the one-shot as well as the looping clip, which is why the mixer's total is checked
    // and not just isPlaying.
    speaker.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 0u);

    speaker.SetActive(true);
    // Deactivation left the mixer empty, so the source has to play again to give the destruction
    // below something to stop.
    source.Play();
    world.Destroy(speaker);
    // Runs one frame after Destroy before the mixer is checked, so the test does not demand that
    // the voices stop within the Destroy call itself.
    world.Advance(1);
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlayAndSaysSo) {
    audio_test::WarningCatcher log;
    GameObject& speaker = world.CreateObject("speaker");
    AudioSource& source = LoopingSource(speaker);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(kick);
    EXPECT_EQ(mixer.PlayingCount(), 0u);
    // One warning for each refused call, Play and PlayOneShot, and the first must quote the name
    // of the object.
    ASSERT_EQ(log.warnings.size(), 2u);
    EXPECT_NE(log.warnings[0].find("\"speaker\""), std::string::npos) << log.warnings[0];
}

// Headless: the world's frames move the mixer on, so a 0.1 s one-shot is over after six frames.
TEST_F(AudioSourceTest, HeadlessFramesMoveSoundsOnInGameTime) {
    engine::AudioSubsystem audio(mixer);
    world.AddSubsystem(audio);
    GameObject& speaker = world.CreateObject("speaker");
    AudioSource& source = LoopingSource(speaker);
    source.Play();
    // 4410 stereo frames are 0.1 s at 44100 Hz. A world frame of 1/60 s moves the mixer on by 735,
    // so five reach 3675 and the sixth lands exactly on 4410.
    source.PlayOneShot(AudioClip::FromSamples("tick", std::vector<float>(2 * 4410, 0.5f)));
    world.Advance(5);
    EXPECT_EQ(mixer.PlayingCount(), 2u);
    world.Advance(1);
    EXPECT_EQ(mixer.PlayingCount(), 1u);
    EXPECT_TRUE(source.isPlaying());
    // audio is a local and dies before the fixture's world, so it must be taken out while it still
    // exists.
    world.RemoveSubsystem(audio);
}

}  // namespace
