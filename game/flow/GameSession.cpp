/*
 * Brings a run up in a fixed order and stops at the first stage that reports faults: registration,
 * character data, shop catalogue, trace, scene, then checks on the loaded world. The level
 * override is written last, when nothing can fail any more. Afterwards Finished and LevelsEnded
 * answer from the counts LevelEndScene keeps, and End saves the record.
 */
#include "game/flow/GameSession.h"

#include "engine/content/SceneLoader.h"
#include "game/arena/ArenaComponents.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/CharacterLibrary.h"
#include "engine/platform/EngineComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/ads/AdsComponents.h"
#include "game/flow/SceneChecks.h"
#include "game/infra/InfraComponents.h"
#include "game/save/PlayerData.h"
#include "game/screens/FlyCoinsEffect.h"
#include "game/screens/LevelEndScene.h"
#include "game/screens/ScreenComponents.h"
#include "game/shop/ShopCatalogue.h"
#include "game/shop/ShopComponents.h"
#include "game/shop/ShopManager.h"
#include "game/themes/LevelThemesController.h"
#include "game/themes/ThemeComponents.h"
#include "game/themes/ThemeMeshes.h"
#include "game/trace/Trace.h"

namespace game {

GameSession::GameSession(engine::World& world, SessionOptions options) : world_(world), options_(std::move(options)) {}

// Runs even if Start gave up before a trace was opened.
GameSession::~GameSession() { Trace::Close(); }

engine::ContentErrors GameSession::Start() {
    // Registration has to precede LoadScene, which needs the component types to build the scene.
    engine::RegisterEngineComponents();
    RegisterInfraComponents();
    RegisterAdsComponents();
    RegisterThemeComponents();
    RegisterArenaComponents();
    RegisterFlowComponents();
    RegisterScreenComponents();
    RegisterShopComponents();
    RegisterCharacterComponents();
    RegisterThemeMeshes();

    engine::ContentErrors errors = CharacterLibrary::Load(options_.contentRoot);
    if (!errors.empty()) return errors;
    if (errors = ShopCatalogue::Load(options_.contentRoot); !errors.empty()) return errors;
    // The trace opens before the scene loads, so events from loading can reach it. An empty path
    // skips this step.
    if (!options_.tracePath.empty() && !Trace::Open(options_.tracePath)) {
        errors.push_back({options_.tracePath.string(), {}, {}, "the trace file cannot be written"});
        return errors;
    }
    engine::SceneLoadResult loaded = engine::SceneLoader(options_.contentRoot).LoadScene(world_, options_.sceneFile);
    if (!loaded) return std::move(loaded.errors);
    if (errors = FlyCoinsEffect::CheckContent(world_, options_.sceneFile); !errors.empty()) return errors;
    if (errors = ShopManager::CheckContent(world_); !errors.empty()) return errors;
    if (errors = LevelThemesController::CheckContent(world_, options_.sceneFile); !errors.empty()) return errors;
    if (errors = CheckGameScene(world_, options_.sceneFile); !errors.empty()) return errors;
    // The manager reads the record when it prepares the level, before the first frame.
    if (options_.level) PlayerData::Get().Level = *options_.level;
    return errors;
}

void GameSession::End() { PlayerData::Get().FlushData(); }

bool GameSession::Finished() const {
    // Without a requested number this stays false. A request for 0 is met as soon as LevelEndScene
    // exists.
    return options_.levels && LevelEndScene::instance && LevelEndScene::instance->ResultsContinued() >= *options_.levels;
}

// Reads 0 until the scene has a LevelEndScene.
int GameSession::LevelsEnded() const { return LevelEndScene::instance ? LevelEndScene::instance->ResultsShown() : 0; }

}  // namespace game
