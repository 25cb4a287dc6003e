/*
 * Plays a session without its screens: it stands in for them with FlowLinks while alive, starts or
 * continues levels through delayed calls, and counts the rounds that end.
 */
#include "game/flow/SessionDriver.h"

#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "game/save/PlayerData.h"
#include "game/screens/MainPage.h"

namespace game {

void SessionDriver::Awake() { FlowLinks::SetScreenStandIn(this); }

void SessionDriver::OnDestroy() { FlowLinks::SetScreenStandIn(nullptr); }

void SessionDriver::LateUpdate() {
    if (!GameManager::instance) return;
    const GameState state = GameManager::instance->gameState;
    // Counts only the step into RoundOver, so a state that lasts ten frames adds one.
    if (state == GameState::RoundOver && lastState_ != GameState::RoundOver) ++levelsEnded_;
    lastState_ = state;
}

void SessionDriver::OnShowMainPage() {
    Invoke("StartGame", 0, [this] {
        // Checked when the delayed call runs, as the limit may have been reached since it was
        // queued.
        if (finished() || !GameManager::instance) return;
        if (MainPage::instance) {
            MainPage::instance->tapToStart->Click();
        } else {
            GameManager::instance->StartGame();
        }
    });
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
