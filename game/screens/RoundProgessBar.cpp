/*
 * Fills the theme heads and level cells from what callers pass in, and lets each countdown number
 * schedule its own hiding.
 */
#include "game/screens/RoundProgessBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PulseAnimation.h"
#include "game/trace/GameTrace.h"

namespace game {

namespace {
// Just short of a second, so ticks a second apart each find the label hidden and pop in anew.
constexpr float kCountDownVisibleSeconds = 0.98f;

void ShowChild(const engine::Transform& cell, int index, bool shown) {
    if (index < cell.childCount()) cell.GetChild(index)->gameObject().SetActive(shown);
}
}  // namespace

void RoundProgessBar::Awake() {
    instance = this;
    HideCountDown();
    // Only the label is meant to be hidden; under an inactive parent, ShowCountDown could not make
    // it visible.
    if (engine::Transform* parent = countDownText->transform().parent()) parent->gameObject().SetActive(true);
}

void RoundProgessBar::SetContent(bool states) { content->gameObject().SetActive(states); }

void RoundProgessBar::UpdateBarImage(engine::SpriteRef current, engine::SpriteRef next) {
    // A null sprite clears the name, so the previous theme's head does not linger.
    currentModeImage->sprite = current ? current->name : std::string();
    nextModeImage->sprite = next ? next->name : std::string();
}

// With progessCell 2, cells 0 and 1 show as done, cell 2 as current and the rest as neither; 5
// marks all five cells done.
void RoundProgessBar::UpdateBar(int progessCell) {
    for (size_t i = 0; i < progessBar.size(); ++i) {
        const engine::Transform& cell = *progessBar[i];
        const int index = static_cast<int>(i);
        ShowChild(cell, 0, index < progessCell);
        ShowChild(cell, 1, index == progessCell);
    }
}

void RoundProgessBar::ShowCountDown(const std::string& msg) {
    countDownText->text = msg;
    countDownText->gameObject().SetActive(true);
    if (auto pulse = countDownText->GetComponent<engine::PulseAnimation>()) pulse->Play();
    GameTrace::Countdown(msg);
    Invoke("HideCountDown", kCountDownVisibleSeconds, [this] { HideCountDown(); });
}

void RoundProgessBar::HideCountDown() { countDownText->gameObject().SetActive(false); }

}  // namespace game
