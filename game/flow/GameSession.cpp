#include "game/flow/GameSession.h"

#include "engine/content/SceneLoader.h"
#include "game/arena/ArenaComponents.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/CharacterLibrary.h"
#include "engine/platform/EngineComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/SceneChecks.h"
#include "game/flow/SessionDriver.h"
#include "game/infra/InfraComponents.h"
#include "game/save/PlayerData.h"
#include "game/screens/FlyCoinsEffect.h"
#include "game/screens/ScreenComponents.h"
#include "game/themes/ThemeComponents.h"
#include "game/themes/ThemeMeshes.h"
#include "game/trace/Trace.h"

namespace game {

GameSession::GameSession(engine::World& world, SessionOptions options) : world_(world), options_(std::move(options)) {}

GameSession::~GameSession() {
    if (driver_) world_.DestroyImmediate(driver_->gameObject());
    Trace::Close();
}

engine::ContentErrors GameSession::Start() {
    engine::RegisterEngineComponents();
    RegisterInfraComponents();
    RegisterThemeComponents();
    RegisterArenaComponents();
    RegisterFlowComponents();
    RegisterScreenComponents();
    RegisterCharacterComponents();
    RegisterThemeMeshes();

    engine::ContentErrors errors = CharacterLibrary::Load(options_.contentRoot);
    if (!errors.empty()) return errors;
    if (!options_.tracePath.empty() && !Trace::Open(options_.tracePath)) {
        errors.push_back({options_.tracePath.string(), {}, {}, "the trace file cannot be written"});
        return errors;
    }
    // Made before the scene, so that the stand-in is in place when the manager prepares the level.
    engine::GameObject& sessionObject = world_.CreateObject("GameSession");
    SessionDriver& driver = sessionObject.AddComponent<SessionDriver>();
    driver.levelsToPlay = options_.levels;
    driver_ = driver;

    engine::SceneLoadResult loaded = engine::SceneLoader(options_.contentRoot).LoadScene(world_, options_.sceneFile);
    if (!loaded) return std::move(loaded.errors);
    if (errors = FlyCoinsEffect::CheckContent(world_, options_.sceneFile); !errors.empty()) return errors;
    if (errors = CheckGameScene(world_, options_.sceneFile); !errors.empty()) return errors;
    // The manager reads the record when it prepares the level, before the first frame.
    if (options_.level) PlayerData::Get().Level = *options_.level;
    return errors;
}

void GameSession::End() { PlayerData::Get().FlushData(); }

bool GameSession::Finished() const { return driver_ && driver_->finished(); }

int GameSession::LevelsEnded() const { return driver_ ? driver_->levelsEnded() : 0; }

}  // namespace game
