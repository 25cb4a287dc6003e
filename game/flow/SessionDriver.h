// The session's own component in the scene: counts the levels that end; it starts each level once
// prepared, and in place of the
// level-end screen it continues to the next level (see GameSession).
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "game/flow/FlowLinks.h"
#include "game/flow/GameState.h"

namespace game {

class SessionDriver : public engine::Behaviour<SessionDriver>, public ScreenStandIn {
public:
    // Stop after this many ended levels; none for no limit.
    std::optional<int> levelsToPlay;

    int levelsEnded() const { return levelsEnded_; }
    bool finished() const { return levelsToPlay && levelsEnded_ >= *levelsToPlay; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnShowMainPage() override;
    void OnShowResult(bool isWin, float invokeResult) override;

private:
    void Continue(bool isWin);

    int levelsEnded_ = 0;
    GameState lastState_ = GameState::Idle;
};

}  // namespace game
