/*
 * Plays the screens by injecting pointer taps. Each Update asks Choice for a button, waits a
 * random reaction time while the choice stays the same, presses, and releases on the next Update.
 * Choice goes by priority: shop, start, full skin, video, plain reward, continue.
 */
#include "game/screens/ScreenPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/LevelEndScene.h"
#include "game/screens/MainPage.h"
#include "game/screens/ScreenLinks.h"

namespace game {
namespace {
// A pointer of its own, apart from the mouse and real touches.
constexpr int kPointerId = 90;
}  // namespace

float ScreenPilot::NextUniform(float a, float b) {
    // Zero would stay zero under the shifts below, so it can mark the unseeded state, and a zero
    // seed is replaced by 1.
    if (state_ == 0) state_ = seed ? seed : 1u;
    // xorshift32: the pilot's choices never draw from the game's generator.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly and give a fraction below 1: a state of 0x80000000
    // gives 0.5, so the range 0.4 to 0.9 yields 0.65.
    return a + (b - a) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

engine::Vec2 ScreenPilot::CentreOnScreen(const engine::Selectable& widget) {
    const auto rect = widget.GetComponent<engine::RectTransform>();
    if (!rect) return {widget.transform().position().x, widget.transform().position().y};
    const auto corners = rect->ScreenCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

bool ScreenPilot::Tappable(const engine::Selectable* widget) {
    if (!widget || !widget->isActiveAndEnabled() || !widget->IsInteractable()) return false;
    const engine::UiSystem* ui = engine::UiSystem::Current();
    return ui && ui->PointerTargetAt(CentreOnScreen(*widget)) == widget;
}

engine::Selectable* ScreenPilot::Choice() {
    // While the shop pilot names a button, nothing else is considered; if that button cannot be
    // tapped yet, the pilot waits.
    if (engine::Selectable* shop = shopPilot_.Choice(shopVisitChance, [this] { return NextUniform(0, 1); }))
        return Tappable(shop) ? shop : nullptr;
    if (MainPage::instance && Tappable(MainPage::instance->tapToStart.Get())) return MainPage::instance->tapToStart.Get();
    const LevelEndScene* end = LevelEndScene::instance.Get();
    if (!end) return nullptr;
    if (const SkinRewardCtrl* skin = end->skinRewardCtrl.Get(); skin && Tappable(skin->adGotRewardbtn.Get())) {
        // Choice runs on nearly every frame, so the draw is made once per claim button; repeated
        // draws at 0.25 would soon end in leaving almost every time.
        if (claimSeen_.Get() != skin->adGotRewardbtn.Get()) {
            claimSeen_ = skin->adGotRewardbtn;
            leaveThisSkin_ = NextUniform(0, 1) < leaveSkinChance;
        }
        if (leaveThisSkin_ && Tappable(skin->lostItBtn.Get())) return skin->lostItBtn.Get();
        return skin->adGotRewardbtn.Get();
    }
    claimSeen_ = {};
    // A video plays over the screen until it answers.
    if (end->VideoPending()) return nullptr;
    // Asked for once per result, so a video that was not earned leads on to the plain reward.
    if (ScreenLinks::VideoAnswers() && videoAskedFor_ != end->ResultsShown() && Tappable(end->multiThreeAdReward.Get()))
        return end->multiThreeAdReward.Get();
    if (Tappable(end->normalRewardBtn.Get())) return end->normalRewardBtn.Get();
    // After a win the screen closes on its own once the coins have flown; continue is for a loss.
    if (end->failedTf && end->failedTf->gameObject().activeInHierarchy() && Tappable(end->tapContineBtn.Get()))
        return end->tapContineBtn.Get();
    return nullptr;
}

void ScreenPilot::Update() {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) return;
    if (pressed_) {
        // Released one frame after the press, over the same point: a tap.
        input->InjectPointerUp(kPointerId, pressedAt_);
        pressed_ = false;
        // Dropping the aim makes even the same button wait out a new reaction time before another
        // tap.
        aim_ = {};
        return;
    }
    engine::Selectable* choice = Choice();
    // A changed choice, including none, restarts the wait.
    if (choice != aim_.Get()) {
        aim_ = choice ? engine::Ref<engine::Selectable>(*choice) : engine::Ref<engine::Selectable>();
        tapAt_ = engine::Time::time() + NextUniform(reactionMin, reactionMax);
        return;
    }
    if (!choice || engine::Time::time() < tapAt_) return;
    if (LevelEndScene::instance && choice == LevelEndScene::instance->multiThreeAdReward.Get())
        videoAskedFor_ = LevelEndScene::instance->ResultsShown();
    // Measured at the press, since the button may have moved during the wait; the release reuses
    // this point.
    pressedAt_ = CentreOnScreen(*choice);
    input->InjectPointerDown(kPointerId, pressedAt_);
    pressed_ = true;
}

}  // namespace game
