/*
 * Carries a result from its first panel back to the main page. ShowResult opens a new result
 * number, and ShowWin or ShowFaild fills the panel. Collect pays a win once and, after the coin
 * flight, schedules the same ContinueResult that the continue button reaches. Delayed steps and
 * video answers hold the number they were made for and test it with Open, so they neither pay nor
 * close a later result.
 */
#include "game/screens/LevelEndScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/GameDefine.h"
#include "game/flow/FlowLinks.h"
#include "game/flow/GameManager.h"
#include "game/save/PlayerData.h"
#include "game/screens/FlyCoinsEffect.h"
#include "game/screens/MainPage.h"
#include "game/screens/ScreenLinks.h"
#include "game/trace/GameTrace.h"

namespace game {
namespace {
constexpr int32_t kVideoReward = 270;
constexpr float kCountUpSeconds = 1.5f;
constexpr float kFlightTime = 1.5f;
constexpr float kCloseDelay = 0.5f;
constexpr int32_t kInsertFrequencyOnContinue = 2;
}  // namespace

void LevelEndScene::Awake() {
    tapContineBtn->onClick.AddListener([this] { TapContinue(); });
    normalRewardBtn->onClick.AddListener([this] {
        // Both choices close before the payment: the plain button disappears and the video button
        // stops taking input, so no video can be asked for while the coins fly.
        normalRewardBtn->gameObject().SetActive(false);
        multiThreeAdReward->interactable = false;
        Collect();
    });
    multiThreeAdReward->onClick.AddListener([this] { DoAdMulti(); });
    Hidle();
    instance = this;
}

void LevelEndScene::Hidle() { content->gameObject().SetActive(false); }

void LevelEndScene::ShowResult(bool isWin, float invokeResult) {
    // Raising the number opens this result and shuts out the callbacks of earlier ones: going from
    // 3 to 4 with continued_ at 3, Open(4) holds and Open(3) fails.
    const int result = ++result_;
    collected_ = false;
    content->gameObject().SetActive(true);
    content->SetEnabled(false);
    failedTf->gameObject().SetActive(false);
    completeTf->gameObject().SetActive(false);
    normalRewardBtn->gameObject().SetActive(true);
    skinRewardCtrl->gameObject().SetActive(false);
    bgCommonObj->SetActive(false);
    // No way on until a panel shows: a continue during the win's delay would prepare the next level
    // before the win raised it.
    tapContineBtn->gameObject().SetActive(false);
    if (isWin) {
        skinRewardCtrl->ReadySkinReward();
        // ContinueResult refuses while this is set, which also stops a direct call of the public
        // TapContinue, not just a tap on the hidden button.
        winPending_ = true;
        Invoke("ShowWin", invokeResult, [this, result] {
            if (Open(result)) ShowWin();
        });
    } else {
        winPending_ = false;
        content->SetEnabled(true);
        ShowFaild();
    }
    ScreenLinks::PlayInterstitial();
}

void LevelEndScene::ShowWin() {
    winPending_ = false;
    content->SetEnabled(true);
    bgCommonObj->SetActive(true);
    currentReward = GameDefine::GetLevelCompleteReward();
    multiThreeAdReward->gameObject().SetActive(ScreenLinks::CacheVideoAds());
    // Gives back the input that taking the plain reward on an earlier win switched off.
    multiThreeAdReward->interactable = true;
    bool continueShown = true;
    if (skinRewardCtrl->CanShow()) {
        iconReward->gameObject().SetActive(false);
        skinRewardCtrl->gameObject().SetActive(true);
        const bool full = skinRewardCtrl->ShowSkinProgess();
        multiThreeAdReward->gameObject().SetActive(!full);
        normalRewardBtn->gameObject().SetActive(!full);
        // A full skin leaves two choices, claim and leave; continue would be a second leave.
        continueShown = !full;
    } else {
        iconReward->gameObject().SetActive(true);
        skinRewardCtrl->gameObject().SetActive(false);
    }
    completeTf->gameObject().SetActive(true);
    tapContineBtn->gameObject().SetActive(continueShown);
    // Decided for the level just won, before it is raised; saved by Collect or the next save.
    PlayerData::Get().RaiseLevel();
    GameTrace::Screen("win");
}

void LevelEndScene::ShowFaild() {
    failedTf->gameObject().SetActive(true);
    skinRewardCtrl->gameObject().SetActive(false);
    multiThreeAdReward->gameObject().SetActive(false);
    tapContineBtn->gameObject().SetActive(true);
    GameTrace::Screen("fail");
}

void LevelEndScene::DoAdMulti() {
    const int result = result_;
    // Marked before the request, so an answer given during the call itself still clears it.
    videoPendingFor_ = result;
    ScreenLinks::PlayVideoAds([this, result](bool earned) {
        // A late answer for result 4 must not clear the mark of a request made on result 5.
        if (videoPendingFor_ == result) videoPendingFor_ = 0;
        // An answer for an earlier result, or one coming after the reward was taken, grants nothing.
        if (!Open(result) || collected_) return;
        if (earned) {
            currentReward = kVideoReward;
            Collect();
        } else {
            engine::Log::Info("ssssssssssssssss4");
            normalRewardBtn->gameObject().SetActive(true);
            multiThreeAdReward->interactable = true;
        }
    });
}

void LevelEndScene::Collect() {
    if (collected_ || !Open(result_)) return;
    collected_ = true;
    const int result = result_;
    PlayerData& record = PlayerData::Get();
    // Kept for the counter: with 500 coins and the video reward of 270, the record goes to 770 and
    // is saved at once, while the counter later runs from 500 to 770.
    const int32_t before = record.Coins;
    record.AddCoins(currentReward);
    record.FlushData();
    // Traced once stored, so a run killed after this line keeps what it says.
    GameTrace::Coins(record.Coins, currentReward);

    // The amount tells which button was used: 90 starts the flight at the plain button, 270 at the
    // video button. This works only while the video reward is larger than the level reward.
    const engine::Button& from =
        currentReward <= GameDefine::GetLevelCompleteReward() ? *normalRewardBtn : *multiThreeAdReward;
    FlyCoinsEffect::instance->ShowFlyEffect(
        from.transform().position(), MainPage::instance->coinsIcon->transform().position(),
        [before] {
            if (MainPage::instance) MainPage::instance->UpdateCoinsAnim(before, kCountUpSeconds);
        },
        [this, result] {
            // A paid win closes by itself. If the player has already continued by hand, the
            // captured number is no longer open and the step does nothing.
            Invoke("TapContinue", kCloseDelay, [this, result] { ContinueResult(result); });
        },
        kFlightTime);
}

void LevelEndScene::TapContinue() { ContinueResult(result_); }

void LevelEndScene::ContinueResult(int result) {
    if (!Open(result) || winPending_) return;
    // Recorded before the page changes, so a second tap or the timed continue finds the result
    // closed.
    continued_ = result;
    Hidle();
    MainPage::instance->ShowMainPage();
    if (GameManager::instance) GameManager::instance->ReadyScene();
    FlowLinks::SetJoystickStates(false);
    if (ScreenLinks::GetSdkField("getInsertFrequency") == kInsertFrequencyOnContinue) ScreenLinks::PlayInterstitial();
}

}  // namespace game
