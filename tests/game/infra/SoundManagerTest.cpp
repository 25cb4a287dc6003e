// The sound manager heard through the shared mixer in null mode: one rendered frame tells which clips
// sound and how loud, so each case checks what a player would hear rather than which calls were made.
#include "game/infra/SoundManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/infra/InfraComponents.h"
#include "game/infra/SoundType.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::ClipRef;
using engine::LogType;
using engine::Mixer;
using game::SoundManager;

// Every clip holds one constant level, so the mix of a frame is the sum of the levels sounding (each
// level to the nearest 16-bit sample, so sums are checked to within a few such steps).
constexpr float kLevelStep = 4.0f / 32768.0f;

ClipRef Level(std::string name, float level, std::size_t frames) {
    return AudioClip::FromSamples(std::move(name), std::vector<float>(2 * frames, level));
}

// The log lines of one type while it lives.
class LogLines {
public:
    explicit LogLines(LogType type)
        : id_(engine::Log::AddHook([this, type](const std::string& text, const std::string&, LogType t) {
              if (t == type) lines.push_back(text);
          })) {}
    ~LogLines() { engine::Log::RemoveHook(id_); }
    std::vector<std::string> lines;

private:
    int id_;
};

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Sources of earlier tests died with their worlds and took their voices along.
        ASSERT_EQ(mixer.PlayingCount(), 0u);
        ASSERT_FALSE(mixer.HasDevice());
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // The manager as the game makes it on first use, holding the test clips.
    SoundManager& Manager() {
        SoundManager& manager = SoundManager::instance();
        manager.musicBackground = music;
        manager.soundTypeList = {kick1, countdown, kick2};
        return manager;
    }

    // The left sample of the next mixed frame (moves every voice on by one frame).
    float Heard() {
        float frame[2] = {};
        mixer.Render(frame, 1);
        return frame[0];
    }

    Mixer& mixer = Mixer::Shared();
    engine::World world;
    const ClipRef music = Level("music", 0.05f, 4000);
    const ClipRef countdown = Level("countdown", 0.1f, 441);  // 10 ms
    const ClipRef kick1 = Level("kick1", 0.2f, 4000);
    const ClipRef kick2 = Level("kick2", 0.3f, 4000);
};

TEST_F(SoundManagerTest, StoppingMusicFirstSetsUpTheLoopingMusicSourceWithoutPlayingIt) {
    LogLines info(LogType::Log);
    SoundManager& manager = Manager();
    manager.PLayBGM(false);

    ASSERT_TRUE(manager.audioSource);
    EXPECT_EQ(&manager.audioSource->gameObject(), &manager.gameObject());
    EXPECT_TRUE(manager.audioSource->loop());
    EXPECT_EQ(manager.audioSource->clip(), music);
    EXPECT_FALSE(manager.audioSource->isPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 0u);

    manager.PLayBGM(true);
    EXPECT_NEAR(Heard(), 0.05f, kLevelStep);
    manager.PLayBGM(true);  // restarts the music rather than adding a second voice or source
    EXPECT_EQ(mixer.PlayingCount(), 1u);
    EXPECT_EQ(manager.gameObject().GetComponents<AudioSource>().size(), 1u);
    manager.PLayBGM(false);
    EXPECT_EQ(Heard(), 0.0f);

    EXPECT_EQ(info.lines, std::vector<std::string>(4, "---------"));
}

TEST_F(SoundManagerTest, MusicPlaysThroughASourceAlreadyOnTheManagersObject) {
    SoundManager& manager = Manager();
    AudioSource& present = manager.gameObject().AddComponent<AudioSource>();
    present.SetVolume(0.5f);
    manager.PLayBGM(true);
    EXPECT_EQ(manager.audioSource.Get(), &present);
    EXPECT_EQ(manager.gameObject().GetComponents<AudioSource>().size(), 1u);
    EXPECT_NEAR(Heard(), 0.025f, kLevelStep);
}

TEST_F(SoundManagerTest, AnEffectSoundsByItsExactClipName) {
    const struct {
        std::string_view name;
        float heard;
    } cases[] = {
        {game::SoundType::countdown, 0.1f},
        {game::SoundType::kick2, 0.3f},
        {"Countdown", 0},
        {"kick", 0},
        {"kick3", 0},
        {"", 0},
    };
    SoundManager& manager = Manager();
    manager.PLayBGM(false);  // effects do not need the music on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        manager.PlayAudio(c.name);
        EXPECT_EQ(mixer.PlayingCount(), c.heard > 0 ? 1u : 0u);
        EXPECT_NEAR(Heard(), c.heard, kLevelStep);
        manager.audioSource->Stop();
    }
}

TEST_F(SoundManagerTest, AnEffectPlaysOnceAndEndsWithItsClip) {
    SoundManager& manager = Manager();
    manager.PLayBGM(false);
    manager.PlayAudio(game::SoundType::countdown);
    EXPECT_EQ(mixer.PlayingCount(), 1u);
    mixer.Advance(countdown->Seconds() + 0.001);
    EXPECT_EQ(mixer.PlayingCount(), 0u);
    EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(SoundManagerTest, EffectsSoundOverTheMusicOnTheSameSourceAndMuteSilencesBoth) {
    SoundManager& manager = Manager();
    manager.PLayBGM(true);
    manager.PlayAudio(game::SoundType::kick1);
    manager.PlayAudio(game::SoundType::countdown);
    EXPECT_NEAR(Heard(), 0.05f + 0.2f + 0.1f, kLevelStep);
    EXPECT_TRUE(manager.audioSource->isPlaying());

    // The second source exists from the first effect on, and stays silent.
    ASSERT_TRUE(manager.soundSources);
    EXPECT_NE(manager.soundSources, manager.audioSource);
    EXPECT_EQ(&manager.soundSources->gameObject(), &manager.gameObject());
    EXPECT_FALSE(manager.soundSources->isPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 3u);

    manager.SetMuteInfo(true);
    EXPECT_EQ(Heard(), 0.0f);
    EXPECT_EQ(mixer.PlayingCount(), 3u);  // muted voices run on, so unmuting resumes where they are
    manager.PlayAudio(game::SoundType::kick2);
    EXPECT_EQ(Heard(), 0.0f);
    manager.SetMuteInfo(false);
    EXPECT_NEAR(Heard(), 0.05f + 0.2f + 0.1f + 0.3f, kLevelStep);
}

TEST_F(SoundManagerTest, CallsBeforeTheMusicSourceExistsWarnAndPlayNothing) {
    LogLines warnings(LogType::Warning);
    SoundManager& manager = Manager();
    manager.PlayAudio(game::SoundType::kick1);
    manager.SetMuteInfo(true);
    EXPECT_EQ(mixer.PlayingCount(), 0u);
    EXPECT_TRUE(manager.soundSources);
    ASSERT_EQ(warnings.lines.size(), 2u);
    EXPECT_NE(warnings.lines[0].find("PlayAudio(\"kick1\")"), std::string::npos) << warnings.lines[0];
    EXPECT_NE(warnings.lines[1].find("SetMuteInfo"), std::string::npos) << warnings.lines[1];

    manager.PlayAudio("no such clip");  // nothing to play, so nothing to warn about
    EXPECT_EQ(warnings.lines.size(), 2u);
}

TEST(SoundManagerScene, TheSceneCopyIsTheInstanceWithTheClipsItsFileNames) {
    engine::Log::SetEcho(false);
    game::RegisterInfraComponents();
    engine::Assets::Clips().Add(Level("music", 0.05f, 4000));
    engine::Assets::Clips().Add(Level("countdown", 0.1f, 4000));
    const auto root = std::filesystem::temp_directory_path() / ("sound-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "content/scene");
    std::ofstream(root / "content/scene/game.json") << R"({"objects": [{"name": "Sound", "components": [
        {"type": "SoundManager", "musicBackground": "music", "soundTypeList": ["countdown"]}]}]})";

    engine::World world;
    const auto loaded = engine::SceneLoader(root).LoadScene(world, "content/scene/game.json");
    std::filesystem::remove_all(root);
    ASSERT_TRUE(loaded.ok()) << engine::Describe(loaded.errors);

    SoundManager& manager = SoundManager::instance();
    EXPECT_EQ(manager.gameObject().name(), "Sound");
    manager.PLayBGM(true);
    manager.PlayAudio(game::SoundType::countdown);
    float frame[2] = {};
    Mixer::Shared().Render(frame, 1);
    EXPECT_NEAR(frame[0], 0.05f + 0.1f, kLevelStep);
    engine::Log::SetEcho(true);
}

TEST(SoundTypeContent, EveryEffectNameHasAClipInTheGamesSounds) {
    engine::AudioClipLibrary library;
    ASSERT_TRUE(library.LoadFolder(std::filesystem::path(MATCHFALL_SOURCE_DIR) / "content/sounds"));
    for (const std::string_view name :
         {game::SoundType::complete, game::SoundType::countdown, game::SoundType::faild,
          game::SoundType::kick1, game::SoundType::kick2, game::SoundType::kick3})
        EXPECT_TRUE(library.Find(name)) << name;
}

}  // namespace
