/*
 * Shows two guide panels, each only until its flag in the preference store is 1. Showing one
 * commits the flag and sets inPause, which ContinueGame clears. The run guide is also hidden by
 * ContinueGame, while the target hint is left to a timer.
 */
#include "game/screens/GuideManagerPanle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"

namespace game {

namespace {
constexpr float kTargetHintSeconds = 3.0f;

void StoreAndCommit(const char* key, int value) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetInt(key, value);
    prefs.Save();
}
}  // namespace

int GuideManagerPanle::GuideRunKey() { return engine::Prefs::Instance().GetInt(kGuideRunKey, 0); }
void GuideManagerPanle::SetGuideRunKey(int value) { StoreAndCommit(kGuideRunKey, value); }
int GuideManagerPanle::GuidePosHintKey() { return engine::Prefs::Instance().GetInt(kGuidePosHintKey, 0); }
void GuideManagerPanle::SetGuidePosHintKey(int value) { StoreAndCommit(kGuidePosHintKey, value); }

void GuideManagerPanle::Awake() {
    instance = this;
    if (triggerBtn) triggerBtn->gameObject().SetActive(false);
    Hidle();
}

bool GuideManagerPanle::ShowGuideRun() {
    // An absent flag reads as 0, so a new player sees the guide.
    if (GuideRunKey() == 1) return false;
    SetGuideRunKey(1);
    inPause = true;
    guideRun->gameObject().SetActive(true);
    return true;
}

bool GuideManagerPanle::ShowTargetHint() {
    if (GuidePosHintKey() == 1) return false;
    inClosing = true;
    SetGuidePosHintKey(1);
    inPause = true;
    guidePosHint->gameObject().SetActive(true);
    // The timer only hides the panels; inPause stays set until ContinueGame.
    Invoke("Hidle", kTargetHintSeconds, [this] { Hidle(); });
    return true;
}

void GuideManagerPanle::ContinueGame() {
    inPause = false;
    if (!inClosing) Hidle();
}

// Also called from Awake, so both panels must be assigned by then, unlike triggerBtn, which may be
// empty.
void GuideManagerPanle::Hidle() {
    guideRun->gameObject().SetActive(false);
    guidePosHint->gameObject().SetActive(false);
}

}  // namespace game
