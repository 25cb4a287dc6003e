// The level-end screen: after a loss the fail panel at once; after a win, 1.5 s later, the win panel with
// the level reward of 90 coins, a rewarded video for 270 instead, and the skin reward widget while a skin
// is being earned. It raises the saved level after each win, pays coins with a flight to the main page's
// counter, requests an interstitial with every result (and on continue when the ad manager asks), and
// continuing shows the main page with the level the record now names prepared. One per scene.
//
// Each result is one number: it is collected at most once and continued exactly once, and a callback
// made for an earlier result (a late video answer, a flight's end, a delayed step) does nothing.
#pragma once

#include <cstdint>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/screens/SkinRewardCtrl.h"

namespace game {

class LevelEndScene : public engine::Behaviour<LevelEndScene> {
public:
    static inline engine::Ref<LevelEndScene> instance;

    // The backdrop; its object is the root of the whole screen. The object shows or hides the screen,
    // the image is off while a win waits for its delay.
    engine::Ref<engine::Image> content;
    engine::Ref<engine::GameObject> bgCommonObj;
    engine::Ref<engine::Transform> failedTf;
    engine::Ref<engine::Button> tapContineBtn;
    // The plain coin picture, shown when no skin is being earned.
    engine::Ref<engine::Transform> iconReward;
    engine::Ref<engine::Transform> completeTf;
    engine::Ref<engine::Button> normalRewardBtn;
    engine::Ref<engine::Button> multiThreeAdReward;
    engine::Ref<SkinRewardCtrl> skinRewardCtrl;
    // What Collect grants: the level reward, or the video reward once a video was earned.
    int32_t currentReward = 0;

    void Awake() override;

    // Opens the screen for a result; a win shows its panel after invokeResult seconds.
    void ShowResult(bool isWin, float invokeResult);
    // Closes the screen and goes back to the main page with the next level prepared; only the first
    // continue of an open result does anything.
    void TapContinue();
    void Hidle();

    // A rewarded video was asked for on the open result and has not answered yet.
    bool VideoPending() const { return videoPendingFor_ == result_ && Open(result_); }
    // The results shown so far, and those continued from.
    int ResultsShown() const { return result_; }
    int ResultsContinued() const { return continued_; }

    static void Fields(engine::FieldList<LevelEndScene>& f) {
        f("content", &LevelEndScene::content);
        f("bgCommonObj", &LevelEndScene::bgCommonObj);
        f("failedTf", &LevelEndScene::failedTf);
        f("tapContineBtn", &LevelEndScene::tapContineBtn);
        f("iconReward", &LevelEndScene::iconReward);
        f("completeTf", &LevelEndScene::completeTf);
        f("normalRewardBtn", &LevelEndScene::normalRewardBtn);
        f("multiThreeAdReward", &LevelEndScene::multiThreeAdReward);
        f("skinRewardCtrl", &LevelEndScene::skinRewardCtrl);
        f("currentReward", &LevelEndScene::currentReward);
    }

private:
    void ShowWin();
    void ShowFaild();
    void Collect();
    void DoAdMulti();
    // Continues the result `result` once, when it is still the open one.
    void ContinueResult(int result);
    bool Open(int result) const { return result == result_ && continued_ < result_; }

    int result_ = 0;     // the number of the latest result
    int continued_ = 0;  // the latest result continued from
    bool winPending_ = false;
    int videoPendingFor_ = 0;  // the result whose video request is unanswered
    bool collected_ = false;
};

}  // namespace game
