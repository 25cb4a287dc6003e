// The screens in a world of their own: the shipped screen content loaded from its files, a preference
// store in a fresh folder, a sound manager with a music clip, and the log lines written meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/platform/EngineComponents.h"
#include "game/infra/InfraComponents.h"
#include "game/infra/SoundManager.h"
#include "game/save/PlayerData.h"
#include "game/screens/ScreenComponents.h"

namespace screens_test {

class ScreenWorld {
public:
    ScreenWorld() {
        engine::Log::SetEcho(false);
        logHook_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType) {
            log.push_back(text);
        });
        static int worlds = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("matchfall-screens-" + std::to_string(::getpid()) + "-" + std::to_string(++worlds));
        std::filesystem::remove_all(folder_);
        engine::Prefs::Instance().Open(folder_);
        game::PlayerData::DiscardLoadedForTests();
        engine::RegisterEngineComponents();
        game::RegisterInfraComponents();
        game::RegisterScreenComponents();
        engine::GameObject& sound = world.CreateObject("Sound");
        game::SoundManager& manager = sound.AddComponent<game::SoundManager>();
        manager.musicBackground =
            engine::AudioClip::FromSamples("music", std::vector<float>(2 * 4800, 0.1f));
    }
    ~ScreenWorld() {
        engine::Log::RemoveHook(logHook_);
        std::filesystem::remove_all(folder_);
    }
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    // A template file of content/scene/screens, made at the top of the world; its starts run at the next frame.
    engine::GameObject& Load(const std::string& file) {
        const engine::SceneLoadResult loaded =
            engine::SceneLoader(MATCHFALL_SOURCE_DIR).LoadObject(world, "content/scene/screens/" + file);
        EXPECT_TRUE(loaded.ok()) << engine::Describe(loaded.errors);
        return *loaded.roots.at(0);
    }

    // The record as stored on disk now, or empty.
    std::string StoredRecord() const {
        engine::Prefs stored;
        stored.Open(folder_);
        return stored.GetString(game::PlayerData::kRecordName);
    }
    int Saves() const {
        int saves = 0;
        for (const std::string& line : log) saves += line == "Save success:PlayerData";
        return saves;
    }
    std::string LastLineStarting(const std::string& prefix) const {
        for (auto line = log.rbegin(); line != log.rend(); ++line)
            if (line->starts_with(prefix)) return *line;
        return {};
    }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    void Seconds(double seconds) { world.Advance(static_cast<int>(seconds * 60 + 0.5)); }

    engine::World world;
    std::vector<std::string> log;

private:
    std::filesystem::path folder_;
    int logHook_ = 0;
};

}  // namespace screens_test
