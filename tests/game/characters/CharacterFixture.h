// The smallest world characters live in: physics with the game's layer matrix, animation, a floor of
// platforms at the board's height, a fall zone below it, and the skin template from content in a skin
// factory (each skin made from it wears a look of the skin set). Bots and the player are assembled as the scene's templates
// assemble them. A game manager that never prepared a level takes the fall reports.
#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/Platform.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/CharacterLibrary.h"
#include "game/characters/Enemy.h"
#include "game/characters/FactoryHepler.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerMove.h"
#include "game/characters/SkinModel.h"
#include "engine/platform/EngineComponents.h"
#include "game/flow/GameManager.h"
#include "game/trace/Trace.h"

namespace characters_test {

inline engine::PhysicsWorld::Settings GameLayers() {
    engine::PhysicsWorld::Settings settings;
    const auto layers = engine::LayerMatrix::Load(std::filesystem::path(MATCHFALL_SOURCE_DIR) /
                                                  "content/physics/layers.json");
    if (layers) settings.layers = layers.value();
    return settings;
}

// Collects the log lines that contain a text.
class LogLines {
public:
    LogLines() {
        hook_ = engine::Log::AddHook(
            [this](const std::string& text, const std::string&, engine::LogType) { lines_.push_back(text); });
    }
    ~LogLines() { engine::Log::RemoveHook(hook_); }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines_) n += line.find(text) != std::string::npos;
        return n;
    }
    // The first line that holds `text`, or empty.
    std::string Find(const std::string& text) const {
        for (const auto& line : lines_)
            if (line.find(text) != std::string::npos) return line;
        return {};
    }

private:
    int hook_ = 0;
    std::vector<std::string> lines_;
};

// Writes the trace to a file of its own and reads it back.
class TraceFile {
public:
    TraceFile()
        : file_(std::filesystem::temp_directory_path() /
                ("matchfall-chars-" + std::to_string(::getpid()) + ".jsonl")) {
        std::filesystem::remove(file_);  // the trace appends
        game::Trace::Open(file_);
    }
    ~TraceFile() {
        game::Trace::Close();
        std::filesystem::remove(file_);
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json event = nlohmann::json::parse(line);
            if (event["event"] == name) out.push_back(std::move(event));
        }
        return out;
    }

private:
    std::filesystem::path file_;
};

class CharacterWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    // The top of the platforms, as the board lays them out.
    static constexpr float kFloorTop = 0.25f;
    // The platforms' own layer: ragdolls land on it, and never touch a moving player.
    static constexpr int kGroundLayer = 9;

    CharacterWorld() : physics(world, GameLayers()), animation(world) {
        engine::Log::SetEcho(false);
        engine::Random::Seed(42);
        engine::RegisterEngineComponents();
        game::RegisterCharacterComponents();
        static const bool loaded = game::CharacterLibrary::Load(MATCHFALL_SOURCE_DIR).empty();
        EXPECT_TRUE(loaded) << "the skin set or the animation data does not load";

        engine::GameObject& zone = world.CreateObject("Fall Zone");
        zone.SetTag("FallCheckTag");
        zone.SetLayer(4);
        zone.transform().SetPosition({0, -3.2f, 0});
        auto& zoneBox = zone.AddComponent<engine::BoxCollider>();
        zoneBox.SetSize({400, 2, 400});
        zoneBox.SetTrigger(true);

        templates = &world.CreateObject("Templates");
        templates->SetActive(false);
        const engine::SceneLoadResult loaded_ =
            engine::SceneLoader(MATCHFALL_SOURCE_DIR)
                .LoadObject(world, "content/skins/Skin.json", &templates->transform());
        EXPECT_TRUE(loaded_.ok()) << engine::Describe(loaded_.errors);
        skinTemplate = loaded_.roots.empty() ? nullptr : loaded_.roots.front().Get();
        factory = &world.CreateObject("Skin Factory").AddComponent<game::FactoryHepler>();
        if (skinTemplate) factory->skins.emplace_back(*skinTemplate->GetComponent<game::Skin>());

        // A manager that only takes fall reports: it never woke, so it never prepares a level.
        engine::GameObject& managerObject = world.CreateObject("GameManager");
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<game::GameManager>();
        game::GameManager::instance = manager;
        manager->runRoundCor = engine::SequenceHandle{1};
    }
    ~CharacterWorld() { game::GameManager::instance = nullptr; }

    // A platform of the board's kind, frozen at `position` (its centre).
    game::Platform& AddPlatform(engine::Vec3 position) {
        engine::GameObject& object = world.CreateObject("Platform_" + std::to_string(platforms.size()));
        object.SetLayer(kGroundLayer);
        object.AddComponent<engine::Rigidbody>();
        object.AddComponent<engine::BoxCollider>().SetSize({2.1f, 0.5f, 2.1f});
        engine::GameObject& image = world.CreateObject("Platform Image", &object.transform());
        image.AddComponent<engine::SpriteRenderer>();
        game::Platform& platform = object.AddComponent<game::Platform>();
        platform.Initlialize(position);
        platforms.emplace_back(platform);
        return platform;
    }
    // A square of side n platforms, 2.4 apart, centred on the origin.
    void AddFloor(int n) {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                AddPlatform({2.4f * (static_cast<float>(c) - (n - 1) * 0.5f), 0,
                             2.4f * (static_cast<float>(r) - (n - 1) * 0.5f)});
    }

    // A skin wearing the look of that name, made for the role by the factory from the one template.
    engine::GameObject& NewSkin(const std::string& look = "Skin_Good_0",
                                game::RoleType role = game::RoleType::Other) {
        skinTemplate->GetComponent<game::SkinModel>()->look = "content/skins/looks/" + look + ".json";
        engine::GameObject& copy = *factory->GetNewSkin(skinTemplate->name(), role);
        copy.SetName(look);
        return copy;
    }

    // Dressed while hidden and then shown, as the game manager makes its bots.
    game::Enemy& AddBot(engine::Vec3 position, const std::string& look = "Bot_Default_0") {
        engine::GameObject& object = world.CreateObject("Bot " + std::to_string(bots.size()));
        object.SetActive(false);
        object.transform().SetPosition(position);
        engine::GameObject& root = world.CreateObject("Skin Root", &object.transform());
        game::Enemy& bot = object.AddComponent<game::Enemy>();
        bot.m_Target = &root.transform();
        bot.SetMovePos(platforms);
        bot.ReveiveTargt(NewSkin(look, game::RoleType::Enemy));
        object.SetActive(true);
        bots.emplace_back(bot);
        manager->currentEnemy.emplace_back(&bot);
        return bot;
    }

    game::Player& AddPlayer(engine::Vec3 position, const std::string& look = "Skin_Good_0") {
        engine::GameObject& object = world.CreateObject("Player");
        object.transform().SetPosition(position);
        engine::GameObject& root = world.CreateObject("Skin Root", &object.transform());
        game::Player& player = object.AddComponent<game::Player>();
        object.AddComponent<game::PlayerMove>();
        player.m_Target = &root.transform();
        player.ReveiveTargt(NewSkin(look, game::RoleType::Player));
        manager->playerController = game::ContractRef<game::PlayerContract>(&player);
        return player;
    }

    void Frames(int n) { world.Advance(n, kFrame); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    engine::World world;
    engine::PhysicsWorld physics;
    engine::AnimationSystem animation;
    engine::GameObject* templates = nullptr;
    engine::GameObject* skinTemplate = nullptr;
    game::FactoryHepler* factory = nullptr;
    game::GameManager* manager = nullptr;
    std::vector<engine::Ref<game::Platform>> platforms;
    std::vector<engine::Ref<game::Enemy>> bots;
};

}  // namespace characters_test
