#include "game/flow/SessionDriver.h"

#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "game/save/PlayerData.h"
#include "game/screens/MainPage.h"
#include "game/shop/ShopVisitor.h"

namespace game {

namespace {
// How often a start held by the shop is tried again.
constexpr float kShopWaitSeconds = 0.25f;
}  // namespace

void SessionDriver::Awake() { FlowLinks::SetScreenStandIn(this); }

void SessionDriver::OnDestroy() { FlowLinks::SetScreenStandIn(nullptr); }

void SessionDriver::LateUpdate() {
    if (!GameManager::instance) return;
    const GameState state = GameManager::instance->gameState;
    if (state == GameState::RoundOver && lastState_ != GameState::RoundOver) ++levelsEnded_;
    lastState_ = state;
}

void SessionDriver::OnShowMainPage() {
    Invoke("StartGame", 0, [this] { TapStart(); });
}

void SessionDriver::TapStart() {
    if (finished() || !GameManager::instance) return;
    // Nobody starts a level from inside the shop; the built-in player may look into it first.
    if (ShopVisitor::HoldsStart()) {
        Invoke("StartGame", kShopWaitSeconds, [this] { TapStart(); });
        return;
    }
    if (MainPage::instance) {
        MainPage::instance->tapToStart->Click();
    } else {
        GameManager::instance->StartGame();
    }
}

void SessionDriver::OnShowResult(bool isWin, float invokeResult) {
    Invoke("TapContinue", invokeResult, [this, isWin] { Continue(isWin); });
}

void SessionDriver::Continue(bool isWin) {
    if (finished() || !GameManager::instance) return;
    if (isWin) PlayerData::Get().RaiseLevel();
    GameManager::instance->ReadyScene();
}

}  // namespace game
