// The real game, headless, in a preference store of its own: the program's application with the
// shipped content and a game session, plus the trace it writes, read back as JSON events.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSession.h"
#include "game/save/PlayerData.h"
#include "game/screens/GuideManagerPanle.h"
#include "game/screens/MainPage.h"
#include "game/screens/ScreenPilot.h"

namespace integration {

struct RunOptions {
    uint64_t seed = 42;
    // With the player and the bots of the scene; without them the flow runs on its own, so that its
    // timing is measured apart from what the characters do on the board.
    bool characters = false;
    bool guidesShown = true;
    // The built-in player taps the screens' buttons (start, rewards, continue), as --autoplay does.
    bool tapScreens = true;
    std::optional<int> level;
    std::optional<int> levels;
    // The stored record the game starts from, as an earlier run left it; none for a new player.
    std::optional<std::string> record;
};

class HeadlessGame {
public:
    explicit HeadlessGame(RunOptions options = {}) {
        engine::Log::SetEcho(false);
        static int runs = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("matchfall-it-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::remove_all(folder_);
        engine::DataFolder::SetOverride(folder_);  // the log file goes there too
        engine::Prefs::Instance().Open(folder_);
        if (options.guidesShown) {
            engine::Prefs::Instance().SetInt(game::GuideManagerPanle::kGuideRunKey, 1);
            engine::Prefs::Instance().SetInt(game::GuideManagerPanle::kGuidePosHintKey, 1);
        }
        if (options.record) engine::Prefs::Instance().SetString(game::PlayerData::kRecordName, *options.record);
        game::PlayerData::DiscardLoadedForTests();
        engine::Random::Seed(options.seed);

        engine::ApplicationOptions appOptions;
        appOptions.headless = true;
        app_ = std::make_unique<engine::Application>(appOptions);
        const std::string failed = app_->Start();
        EXPECT_EQ(failed, "");

        game::SessionOptions session;
        session.contentRoot = engine::Application::ContentRoot().parent_path();
        session.level = options.level;
        session.levels = options.levels;
        session.tracePath = folder_ / "trace.jsonl";
        session_ = std::make_unique<game::GameSession>(app_->world(), session);
        const engine::ContentErrors errors = session_->Start();
        EXPECT_TRUE(errors.empty()) << engine::Describe(errors);
        if (options.tapScreens) app_->world().CreateObject("ScreenPilot").AddComponent<game::ScreenPilot>();
        if (!options.characters && game::GameManager::instance) {
            game::GameManager::instance->playerController = {};
            game::GameManager::instance->enemyTemplate = {};
            if (engine::GameObject* player = app_->world().Find("Characters/Player")) player->SetActive(false);
        }
    }
    ~HeadlessGame() {
        session_.reset();
        app_.reset();
        engine::DataFolder::ClearOverride();
        std::filesystem::remove_all(folder_);
    }

    // Runs 1/60 s frames for `seconds` of game time, or until the session has played its levels.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames && !session_->Finished(); ++i) app_->world().Frame(1.0f / 60.0f);
    }
    void Frame() { app_->world().Frame(1.0f / 60.0f); }
    // Runs frames until `done` holds, for at most maxSeconds of game time; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60 + 0.5); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Until the start button of the main page was tapped and the level's rounds run.
    bool WaitForStart(double maxSeconds = 5.0) {
        return RunUntil([] { return game::MainPage::instance && !game::MainPage::instance->tapToStart->gameObject().activeSelf(); },
                        maxSeconds);
    }

    std::vector<nlohmann::json> Events(const std::string& name = {}) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(folder_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            nlohmann::json event = nlohmann::json::parse(line);
            if (name.empty() || event["event"] == name) out.push_back(std::move(event));
        }
        return out;
    }

    engine::Application& app() { return *app_; }
    game::GameSession& session() { return *session_; }
    game::GameManager& manager() { return *game::GameManager::instance; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<game::GameSession> session_;
};

// A body in the water, as a fall zone reports it until the characters exist.
class ReportedFall : public game::CharacterContract {
public:
    ReportedFall(engine::GameObject& object, game::RoleType role) : object_(object), role_(role) {}
    engine::GameObject& CharacterObject() const override { return object_; }
    game::RoleType SkinRoleType() const override { return role_; }
    const std::string& PlayerTypeName() const override { return name_; }
    engine::Transform* MoveObject() const override { return nullptr; }
    void ResetPos() override {}
    void ReveiveTargt(engine::GameObject&) override {}
    void UnInstall() override {}
    void ResetAnimTrigger() override {}
    void StopMoving() override {}
    void FallToWater() override { ++fallToWater; }
    int fallToWater = 0;

private:
    engine::GameObject& object_;
    game::RoleType role_;
    std::string name_;
};

}  // namespace integration
