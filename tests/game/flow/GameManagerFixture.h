// The smallest scene a level runs in, built in code: six theme configurations with named pictures,
// sceneries, a board (pool of eight, four to a row) and a billboard per theme, the round HUD, the
// tutorial panel and the game manager; a preference store in a folder of its own; stand-in characters
// that record what the manager asks of them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PulseAnimation.h"
#include "game/flow/GameManager.h"
#include "game/save/PlayerData.h"
#include "game/screens/GuideManagerPanle.h"
#include "game/screens/RoundProgessBar.h"
#include "game/themes/LevelThemesController.h"
#include "game/trace/Trace.h"

namespace flow_test {

using game::LevelThemeType;

// A skin that takes the role the manager gives it.
class StandInSkin : public engine::Behaviour<StandInSkin>, public game::SkinContract {
public:
    game::RoleType roleType = game::RoleType::Other;
    void SetRoleType(game::RoleType role) override { roleType = role; }
};

// A character that fulfils the manager's contracts and records the calls.
class StandInCharacter : public engine::Behaviour<StandInCharacter>, public game::PlayerContract, public game::EnemyContract {
public:
    // Empty until ReveiveTargt hands over a skin; until then SkinRoleType answers Other.
    engine::Ref<StandInSkin> skin;
    // Commands are logged in the order they arrive, some with an argument in the text. The const
    // queries leave no entry.
    std::vector<std::string> calls;
    std::string typeName = "Skin_Good_0";

    engine::GameObject& CharacterObject() const override { return gameObject(); }
    game::RoleType SkinRoleType() const override { return skin ? skin->roleType : game::RoleType::Other; }
    const std::string& PlayerTypeName() const override { return typeName; }
    // The character's own transform stands in for the moving body, so a test places the character
    // by moving its object.
    engine::Transform* MoveObject() const override { return &transform(); }
    void ResetPos() override { calls.push_back("ResetPos"); }
    // The call is logged before the skin is attached. An earlier skin is only replaced in the
    // handle: it is neither destroyed nor taken off this object.
    void ReveiveTargt(engine::GameObject& newSkin) override {
        calls.push_back("ReveiveTargt " + newSkin.name());
        newSkin.transform().SetParent(&transform(), false);
        skin = newSkin.GetComponent<StandInSkin>();
    }
    // Only logged: the skin stays attached and the handle stays set, so SkinRoleType keeps its
    // answer afterwards.
    void UnInstall() override { calls.push_back("UnInstall"); }
    void ResetAnimTrigger() override { calls.push_back("ResetAnimTrigger"); }
    void StopMoving() override { calls.push_back("StopMoving"); }
    void FallToWater() override { calls.push_back("FallToWater"); }
    bool InMoving() const override { return false; }
    void PlayDanceAnimation() override { calls.push_back("PlayDanceAnimation"); }
    // Always holds a value, even without a skin, because it is the position of the character
    // itself.
    std::optional<engine::Vec3> SkinBodyPosition() const override { return transform().position(); }
    // The mode is logged as its enum number, so the text to look for is "Mode " followed by that
    // number.
    void SetEnemyAIMode(game::EnemyAIMode mode) override { calls.push_back("Mode " + std::to_string(static_cast<int>(mode))); }
    // Only the number of platforms is kept: a list of three is logged as "SetMovePos 3", whichever
    // platforms they are.
    void SetMovePos(const std::vector<engine::Ref<game::Platform>>& platforms) override {
        calls.push_back("SetMovePos " + std::to_string(platforms.size()));
    }
    void StartEnemyAI() override { calls.push_back("StartEnemyAI"); }
    void PreStopEnemyAI() override { calls.push_back("PreStopEnemyAI"); }
    void StopEnemyAI() override { calls.push_back("StopEnemyAI"); }
    void GameOverStop() override { calls.push_back("GameOverStop"); }

    // Compares whole entries, so arguments must be given too: "SetMovePos" alone does not match
    // "SetMovePos 3".
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// Makes skins by name for a role, as the skin factory does.
class StandInSkinFactory : public engine::Behaviour<StandInSkinFactory>, public game::SkinFactoryContract {
public:
    std::vector<std::string> missing;  // names it has no template for

    // A name listed in missing yields null, which lets a test play through a failed lookup. Any
    // other name gives a new root object with that name, and the role is set before the caller
    // sees it. No template is copied.
    engine::GameObject* GetNewSkin(const std::string& name, game::RoleType role) override {
        if (std::find(missing.begin(), missing.end(), name) != missing.end()) return nullptr;
        engine::GameObject& skinObject = world().CreateObject(name);
        skinObject.AddComponent<StandInSkin>().roleType = role;
        return &skinObject;
    }
};

// Captures the trace of what happens in the world into a file and reads it back.
class TraceCapture {
public:
    // The process id keeps test programs that run side by side out of each other's file. Two
    // captures alive in one process would share the same path, so use one at a time.
    TraceCapture() : file_(std::filesystem::temp_directory_path() / ("matchfall-trace-" + std::to_string(::getpid()) + ".jsonl")) {
        std::filesystem::remove(file_);  // the trace appends
        game::Trace::Open(file_);
    }
    ~TraceCapture() {
        // The trace is closed first so that it no longer holds the file when it is removed.
        game::Trace::Close();
        std::filesystem::remove(file_);
    }
    // Reads the file from its start on each call, so events come back in the order written and
    // earlier ones appear again. An empty name selects all events. Each line must be a complete
    // JSON value, or parse throws.
    std::vector<nlohmann::json> Events(const std::string& name = {}) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json event = nlohmann::json::parse(line);
            if (name.empty() || event["event"] == name) out.push_back(std::move(event));
        }
        return out;
    }

private:
    std::filesystem::path file_;
};

// Indexed by theme number, then by set (0 fills matchSpriteMax, 1 fills matchSpriteMin), then by
// picture. The rows must follow the numeric order of LevelThemeType, because Build casts the row
// index to it. No name appears twice, which FlowWorld::Picture relies on since it returns the
// first match.
inline const char* const kThemePictures[6][2][6] = {
    {{"apple", "banana", "grapes", "watermelon", "rocket", "gift"}, {"strawberry", "pineapple", "carrot", "crown", "anchor", "umbrella"}},
    {{"sunflower", "rabbit", "butterfly", "ladybug", "clover", "snail"}, {"sheep", "mushroom", "bee", "rose", "duck", "hedgehog"}},
    {{"camel", "scorpion", "snake", "cowboy", "pickaxe", "bow_and_arrow"}, {"lizard", "eagle", "bone", "rock", "hourglass", "money_bag"}},
    {{"penguin", "snowflake", "ice_cube", "ice_skate", "mammoth", "scarf"}, {"seal", "fish", "sled", "hockey_stick", "curling_stone", "owl"}},
    {{"pencil", "book", "globe", "graduation_cap", "test_tube", "scissors"}, {"set_square", "microscope", "abacus", "pushpin", "alarm_clock", "palette"}},
    {{"fire", "t_rex", "diamond", "bomb", "chili_pepper", "bat"}, {"dragon", "explosion", "lightning", "fire_extinguisher", "shield", "crab"}},
};

// These must be chosen before the scene exists: the FlowWorld constructor writes the level and
// guide flags to the saved state and then builds everything in one go.
struct SceneOptions {
    int level = 1;
    // When true, both guide keys are stored as 1 before the panel is built; when false they stay
    // absent from the emptied store.
    bool guidesAlreadyShown = true;
    bool test = false;
    int testEncmyAmount = 1;
    bool withBots = false;  // a bot template and a skin pool of stand-ins
    bool clearData = false;
};

// Owns the world, the physics and the sprites, and keeps plain pointers to the parts a test needs.
// Logging, random numbers, render settings, preferences and player data are process-wide, so the
// constructor resets them and only one FlowWorld should be alive at a time.
class FlowWorld {
public:
    explicit FlowWorld(SceneOptions options = {}) : physics(world) {
        engine::Log::SetEcho(false);
        engine::Random::Seed(1234);
        engine::RenderSettings::Reset();
        // The path depends on the process alone, so each test in a process uses the same folder;
        // clearing it first removes what an aborted run may have left.
        folder = std::filesystem::temp_directory_path() / ("matchfall-flow-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        engine::Prefs::Instance().Open(folder);
        engine::Prefs::Instance().DeleteAll();
        if (options.guidesAlreadyShown) {
            engine::Prefs::Instance().SetInt(game::GuideManagerPanle::kGuideRunKey, 1);
            engine::Prefs::Instance().SetInt(game::GuideManagerPanle::kGuidePosHintKey, 1);
        }
        // Player data outlives a single fixture. It is dropped after the new store is open and
        // before the level is set, so that nothing from an earlier test carries over.
        game::PlayerData::DiscardLoadedForTests();
        game::PlayerData::Get().Level = options.level;
        Build(options);
    }
    ~FlowWorld() { std::filesystem::remove_all(folder); }

    // Finds theme heads as well, under "head_" plus the theme name. An unknown name gives null.
    engine::SpriteRef Picture(const std::string& name) const {
        for (const auto& s : sprites)
            if (s->name == name) return s.get();
        return nullptr;
    }
    // Works because Build adds one board per theme in the enum's numeric order.
    game::Board& BoardOf(LevelThemeType type) const { return *boards[static_cast<size_t>(type)]; }
    std::vector<StandInCharacter*> Bots() const {
        std::vector<StandInCharacter*> out;
        for (const auto& bot : manager->currentEnemy) out.push_back(dynamic_cast<StandInCharacter*>(bot.Get()));
        return out;
    }
    // Reports a fall, as a fall zone would.
    void Fall(game::CharacterContract& character) { manager->OnCharacterFall(character); }
    // The first frame: the manager prepares the level.
    void FirstFrame() { world.Frame(kFrame); }
    // Turns seconds into whole frames at 60 per second. Adding 0.5 rounds to the nearest: 1.5 s
    // becomes 90.5 and is cut to 90, and a product that lands just under a whole number does not
    // lose a frame.
    void Seconds(double seconds) { world.Advance(static_cast<int>(seconds * 60 + 0.5), kFrame); }
    static constexpr float kFrame = 1.0f / 60.0f;

    // Must stay declared before physics, which is constructed from it and has to be destroyed
    // first.
    engine::World world;
    engine::PhysicsWorld physics;
    std::filesystem::path folder;
    // Held by pointer so that a sprite keeps its address while the vector grows; the theme
    // configurations refer to those addresses.
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    game::GameManager* manager = nullptr;
    game::LevelThemesController* themes = nullptr;
    game::RoundProgessBar* bar = nullptr;
    game::GuideManagerPanle* guide = nullptr;
    std::vector<game::Board*> boards;
    std::vector<game::Billboard*> billboards;
    StandInCharacter* player = nullptr;
    // Stays null unless the scene was made with bots.
    StandInCharacter* botTemplate = nullptr;
    StandInSkinFactory* skins = nullptr;

private:
    engine::SpriteRef AddSprite(const std::string& name) {
        sprites.push_back(std::make_unique<engine::Sprite>(engine::Sprite{name, 256, 256}));
        return sprites.back().get();
    }
    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        return world.CreateObject(name, &parent.transform());
    }

    // Creates the objects and wires the manager last, since it needs the boards, billboards and
    // characters made before it. All of this happens between BeginLoad and EndLoad, so no
    // reference is still unset when loading ends.
    void Build(const SceneOptions& options) {
        world.BeginLoad();
        engine::GameObject& themesObject = world.CreateObject("Themes");
        themes = &themesObject.AddComponent<game::LevelThemesController>();
        engine::GameObject& arena = world.CreateObject("Arena");
        engine::GameObject& templates = world.CreateObject("Templates");
        // Switched off as a whole, so the skin and bot templates below it are inactive in the
        // scene and serve only as sources for copies.
        templates.SetActive(false);
        // Each theme gets this same pool: one skin with bots, and an empty list without them.
        std::vector<engine::Ref<engine::GameObject>> skinPool;
        if (options.withBots) {
            engine::GameObject& skin = Child(templates, "Skin_Good_1");
            skin.AddComponent<StandInSkin>();
            skinPool.emplace_back(skin);
            engine::GameObject& bot = Child(templates, "Bot");
            botTemplate = &bot.AddComponent<StandInCharacter>();
        }
        // One pass adds a configuration, a scenery, a board and a billboard, so the same index
        // means the same theme in all four lists.
        for (int t = 0; t < 6; ++t) {
            const auto type = static_cast<LevelThemeType>(t);
            const std::string name(game::LevelThemeTypeName(type));
            game::LevelConfig config;
            config.levelThemeType = type;
            config.progessHead = AddSprite("head_" + name);
            for (const char* p : kThemePictures[t][0]) config.matchSpriteMax.push_back(AddSprite(p));
            for (const char* p : kThemePictures[t][1]) config.matchSpriteMin.push_back(AddSprite(p));
            config.currentThemeSkinPools = skinPool;
            // The list stores a copy, so the configuration has to be filled in completely before
            // this point.
            themes->levelConfigs.push_back(config);

            engine::GameObject& scenery = Child(themesObject, "Scenery_" + name);
            themes->levelThemes.emplace_back(scenery.AddComponent<game::LevelTheme>());
            themes->levelThemes.back()->m_Theme = type;

            engine::GameObject& boardObject = Child(arena, "Board_" + name);
            game::Board& board = boardObject.AddComponent<game::Board>();
            board.levelThemeType = type;
            for (int i = 0; i < 8; ++i) {
                engine::GameObject& p = Child(boardObject, "Platform_" + std::to_string(i));
                // Four platforms to a row, two units apart: x runs from -3 to 3, and z is 4 for
                // the first row and 2 for the second. Platform 5 has column 1 and row 1, which
                // puts it at x = -1, z = 2.
                p.transform().SetLocalPosition({-3.0f + 2.0f * static_cast<float>(i % 4), 0, 4.0f - 2.0f * static_cast<float>(i / 4)});
                p.AddComponent<engine::Rigidbody>();
                p.AddComponent<engine::BoxCollider>();
                Child(p, "Platform Image").AddComponent<engine::SpriteRenderer>();
                board.platformsSources.emplace_back(p.AddComponent<game::Platform>());
            }
            boards.push_back(&board);

            engine::GameObject& billboardObject = Child(arena, "Billboard_" + name);
            game::Billboard& billboard = billboardObject.AddComponent<game::Billboard>();
            billboard.levelThemeType = type;
            billboard.m_Image = Child(billboardObject, "Image").AddComponent<engine::SpriteRenderer>();
            billboards.push_back(&billboard);
        }

        engine::GameObject& hud = world.CreateObject("RoundHud");
        bar = &hud.AddComponent<game::RoundProgessBar>();
        engine::GameObject& content = Child(hud, "Content");
        bar->content = &content.transform();
        bar->currentModeImage = Child(content, "Current").AddComponent<engine::Image>();
        bar->nextModeImage = Child(content, "Next").AddComponent<engine::Image>();
        // Each of the five cells carries a "Done" and a "Current" child, and the bar receives only
        // the cell's transform.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& cell = Child(content, "Cell" + std::to_string(i));
            Child(cell, "Done");
            Child(cell, "Current");
            bar->progessBar.emplace_back(cell.transform());
        }
        engine::GameObject& label = Child(Child(hud, "CountDown"), "Label");
        bar->countDownText = label.AddComponent<engine::Text>();
        // Sits on the same object as the countdown text.
        label.AddComponent<engine::PulseAnimation>();

        engine::GameObject& guideObject = world.CreateObject("Guide");
        guide = &guideObject.AddComponent<game::GuideManagerPanle>();
        guide->guideRun = &Child(guideObject, "GuideRun").transform();
        guide->guidePosHint = &Child(guideObject, "GuidePosHint").transform();

        // The factory is not handed to the manager here; it is simply present in the world.
        skins = &world.CreateObject("SkinFactory").AddComponent<StandInSkinFactory>();
        engine::GameObject& playerObject = world.CreateObject("Player");
        player = &playerObject.AddComponent<StandInCharacter>();

        engine::GameObject& managerObject = world.CreateObject("GameManager");
        manager = &managerObject.AddComponent<game::GameManager>();
        manager->ClearData = options.clearData;
        manager->test = options.test;
        manager->testEncmyAmount = options.testEncmyAmount;
        // Boards and billboards share one parent, so the arena's children are a mix of both kinds.
        manager->BoardParent = &arena.transform();
        manager->BillboardParent = &arena.transform();
        manager->EnemyParent = &world.CreateObject("Enemies").transform();
        for (auto* b : boards) manager->boardsSources.emplace_back(*b);
        for (auto* b : billboards) manager->billboardSources.emplace_back(*b);
        manager->playerController = game::ContractRef<game::PlayerContract>(player);
        // Without bots the manager's template handle is left as it was constructed.
        if (botTemplate) manager->enemyTemplate = game::ContractRef<game::EnemyContract>(botTemplate);
        world.EndLoad();
    }
};

}  // namespace flow_test
