/*
 * Turns the saved level into a skin step and a fill, animates one win's share of that fill, and
 * opens the claim panel once the fill is complete. ReadySkinReward has to run before a claim,
 * because the claim takes the skin's name from the picture put into skinFace there.
 * ShowSkinProgess starts the tween, whose completion reaches OnOverAnim; a claim then writes the
 * record before the coins fly. Progress is worked out from PlayerData on each call, and
 * progressTween_ is the one animation handle they share.
 */
#include "game/screens/SkinRewardCtrl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdsController.h"
#include "game/infra/NumberText.h"
#include "game/save/PlayerData.h"
#include "game/screens/FlyCoinsEffect.h"
#include "game/screens/LevelEndScene.h"
#include "game/screens/MainPage.h"
#include "game/trace/GameTrace.h"

namespace game {

namespace {
// Must agree with the spacing of orderLevelWithSp and with kProgressPerWin: five wins of 0.2 fill
// one step.
constexpr int kLevelsPerStep = 5;
constexpr float kProgressSeconds = 1;
constexpr float kCountUpSeconds = 1.5f;
constexpr float kFlightTime = 1.5f;

// progress × 100, truncated toward zero, then "%".
std::string Percent(float value) {
    // Truncation keeps a running fill from showing a number it has not reached: 0.799 gives "79%".
    return std::to_string(static_cast<int>(std::trunc(value * 100.0f))) + "%";
}
}  // namespace

void SkinRewardCtrl::Awake() {
    adGotRewardbtn->onClick.AddListener([this] { OnGotRewardClick(); });
    lostItBtn->onClick.AddListener([this] { OnLostItClick(); });
}

// The step is the first whose last level is not below playerLevel: 5 gives index 0, 6 gives index
// 1, 26 gives -1. index stays set when the step exists but its picture is missing, so callers test
// the returned name, not the index.
std::optional<std::string> SkinRewardCtrl::CaluateCurrentSkinName(int playerLevel, int& index) const {
    index = -1;
    for (size_t i = 0; i < orderLevelWithSp.size(); ++i)
        if (orderLevelWithSp[i] >= playerLevel) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0 || static_cast<size_t>(index) >= skinRewardList.size() || !skinRewardList[index])
        return std::nullopt;
    return skinRewardList[index]->name;
}

float SkinRewardCtrl::CaluateProgess(int testLevel) {
    const PlayerData& record = PlayerData::Get();
    const int level = testLevel == -1 ? record.Level : testLevel;
    int index = -1;
    const std::optional<std::string> skin = CaluateCurrentSkinName(level, index);
    if (!skin) return -1;
    // Ownership counts only for the saved level; a query for an explicit level gets that level's
    // plain progress.
    if (testLevel == -1 && record.HadSkin(*skin)) return -2;
    // Counts the levels of the step already passed: level 7 is in step 1, so k = 7 - 5 - 1 = 1 and
    // the progress is 0.2. The last level of a step gives k = 4, or 0.8, which leaves the final
    // fifth to its own win.
    const int k = level - kLevelsPerStep * index - 1;
    // Level 0 still falls into step 0 and would give k = -1.
    if (k < 0) return 0;
    const float progress = static_cast<float>(k) * kProgressPerWin;
    engine::Log::Info(" testLevel " + std::to_string(testLevel) + "  skinProId " + std::to_string(k) +
                      " skinProgress " + PlainNumber(progress));
    return progress;
}

bool SkinRewardCtrl::CanShow() const {
    const PlayerData& record = PlayerData::Get();
    int index = -1;
    const std::optional<std::string> skin = CaluateCurrentSkinName(record.Level, index);
    return skin && !record.HadSkin(*skin) && !record.overSkinReward;
}

// When CanShow is false the widget is left exactly as it was, not hidden.
void SkinRewardCtrl::ReadySkinReward() {
    if (!CanShow()) return;
    int index = -1;
    const std::optional<std::string> skin = CaluateCurrentSkinName(PlayerData::Get().Level, index);
    if (!skin) {
        gameObject().SetActive(false);
        return;
    }
    // A fill still running from an earlier win must not finish into this one.
    progressTween_.Kill();
    for (const engine::SpriteRef picture : skinRewardList)
        if (picture && picture->name == *skin) {
            skinFace->sprite = picture->name;
            skinMask->sprite = picture->name;
            break;
        }
    // Undoes what OnOverAnim switched on for an earlier skin, so the claim panel cannot stay open
    // over a new step.
    lightHint->SetEnabled(false);
    rewardTf->gameObject().SetActive(false);
    progessText->text.clear();
    skinFace->fillAmount = 0;
    ShowProgress(CaluateProgess(-1));
}

bool SkinRewardCtrl::ShowSkinProgess() {
    int index = -1;
    if (!CaluateCurrentSkinName(PlayerData::Get().Level, index)) {
        gameObject().SetActive(false);
        return false;
    }
    // At saved level 10 this runs from 0.8 to 1.0 and returns true; at level 7 it runs from 0.2 to
    // 0.4 and returns false. The result is known at once, while the panel opens only when the
    // animation ends.
    const float start = CaluateProgess(-1);
    const float reached = start + kProgressPerWin;
    SetProgess(start, reached, kProgressSeconds, [this](float endId) { OnOverAnim(endId); });
    PlayerData::Get().FlushData();
    return static_cast<double>(reached) >= static_cast<double>(kCompleteAt);
}

void SkinRewardCtrl::ShowProgress(float value) {
    progessText->text = Percent(value);
    skinFace->fillAmount = value;
}

void SkinRewardCtrl::SetProgess(float startNum, float endValue, float time, std::function<void(float)> overAnim) {
    progressTween_.Kill();
    // The tween's getter and setter share this value, which has to outlive the call, hence the
    // shared pointer.
    auto value = std::make_shared<float>(startNum);
    // Puts the starting fill on screen without waiting for the tween's first step.
    ShowProgress(startNum);
    progressTween_ = world().tweens().To([value] { return *value; },
                                         [this, value](float v) {
                                             *value = v;
                                             ShowProgress(v);
                                         },
                                         endValue, time);
    progressTween_.OnComplete([overAnim = std::move(overAnim), endValue] {
        if (overAnim) overAnim(endValue);
    });
    world().tweens().Bind(progressTween_, gameObject());
}

// Receives the target of the fill, not the tween's last value, so the test matches the one
// ShowSkinProgess returned. The threshold lies just under 1 to absorb float rounding in the sum of
// fifths.
void SkinRewardCtrl::OnOverAnim(float endId) {
    engine::Log::Info("-----OnOverAnim------ endId " + PlainNumber(endId));
    if (endId < kCompleteAt) return;
    adGotRewardbtn->interactable = AdsController::instance().CacheVideoAds();
    lightHint->SetEnabled(true);
    rewardTf->gameObject().SetActive(true);
    GameTrace::Screen("skin_claim");
}

void SkinRewardCtrl::OnGotRewardClick() {
    // Comes first so that a second tap cannot grant the skin and coins again.
    adGotRewardbtn->interactable = false;
    const std::string name = skinFace->sprite;
    PlayerData& record = PlayerData::Get();
    record.GotNewSkin(name);
    record.PlayerType = name;
    engine::Log::Info("Got Skin : " + name);
    // Taken before the coins are added, because the count-up starts from the old total: with 100
    // coins the record already holds 280 while the display begins at 100.
    const int32_t startCoins = record.Coins;
    record.AddCoins(kClaimCoins);
    // The claim is a grant like any other: stored now, not at some later save.
    record.FlushData();
    GameTrace::SkinGranted(name, "reward");
    GameTrace::Coins(record.Coins, kClaimCoins);
    // The flight ends after the player may have left already and a later level ended: it continues
    // only the result it was claimed on.
    const int result = LevelEndScene::instance->ResultsShown();
    FlyCoinsEffect::instance->ShowFlyEffect(
        adGotRewardbtn->transform().position(), MainPage::instance->coinsIcon->transform().position(),
        [startCoins] { MainPage::instance->UpdateCoinsAnim(startCoins, kCountUpSeconds); },
        [result] {
            if (LevelEndScene::instance->ResultsShown() == result) LevelEndScene::instance->TapContinue();
        },
        kFlightTime);
}

void SkinRewardCtrl::OnLostItClick() {
    // The win's level raise is otherwise saved only by collecting a reward, which leaving skips.
    PlayerData::Get().FlushData();
    LevelEndScene::instance->TapContinue();
}

}  // namespace game
