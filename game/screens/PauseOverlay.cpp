/*
 * Hides the pause panel at creation and lets Show switch it afterwards.
 */
#include "game/screens/PauseOverlay.h"

#include "engine/core/GameObject.h"

namespace game {

void PauseOverlay::Awake() {
    instance = this;
    panel->SetActive(false);
}

void PauseOverlay::Show(bool paused) { panel->SetActive(paused); }

}  // namespace game
