// The skin reward on the win panel: over each step of five levels (1-5, 6-10, ... 21-25) a skin's
// picture fills up by a fifth per win; a win that completes it opens the claim panel, where claiming
// gives the skin, puts it on and pays 180 coins, and leaving goes on without a reward. The progress is
// never stored: it follows from the saved level. A step whose skin is owned shows no widget.
// Grants are saved at once: the claimed skin with its coins, and, when the player leaves a full skin,
// the level raise of the win.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/platform/Assets.h"
#include "engine/sched/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/RoteCtrl.h"

namespace game {

class SkinRewardCtrl : public engine::Behaviour<SkinRewardCtrl> {
public:
    static constexpr float kProgressPerWin = 0.2f;
    static constexpr float kCompleteAt = 0.9999f;
    static constexpr int32_t kClaimCoins = 180;

    // One picture per step, in step order, each named as the skin it rewards.
    std::vector<engine::SpriteRef> skinRewardList;
    // The last level of each step, ascending; built in, not scene content.
    std::vector<int32_t> orderLevelWithSp{5, 10, 15, 20, 25};
    // The front picture, whose fill shows the progress; the mask shows the same picture unfilled.
    engine::Ref<engine::Image> skinFace;
    engine::Ref<engine::Image> skinMask;
    // Turns behind the picture once the skin can be claimed.
    engine::Ref<RoteCtrl> lightHint;
    engine::Ref<engine::Text> progessText;
    // The claim panel.
    engine::Ref<engine::Transform> rewardTf;
    engine::Ref<engine::Button> adGotRewardbtn;
    engine::Ref<engine::Button> lostItBtn;

    void Awake() override;

    // A skin is being earned at the saved level: the step has a skin, it is not owned, and the record
    // does not say the level-step rewards are over.
    bool CanShow() const;
    // Puts the step's picture in and shows the progress so far, without animation.
    void ReadySkinReward();
    // Animates this win's fifth and saves the record; true when the skin has just become complete.
    bool ShowSkinProgess();
    // The progress at a level (-1: the saved level, where an owned skin gives -2); -1 when the level
    // has no step with a skin.
    float CaluateProgess(int testLevel);

    static void Fields(engine::FieldList<SkinRewardCtrl>& f) {
        f("skinRewardList", &SkinRewardCtrl::skinRewardList);
        f("skinFace", &SkinRewardCtrl::skinFace);
        f("skinMask", &SkinRewardCtrl::skinMask);
        f("lightHint", &SkinRewardCtrl::lightHint);
        f("progessText", &SkinRewardCtrl::progessText);
        f("rewardTf", &SkinRewardCtrl::rewardTf);
        f("adGotRewardbtn", &SkinRewardCtrl::adGotRewardbtn);
        f("lostItBtn", &SkinRewardCtrl::lostItBtn);
    }

private:
    // The skin of the step that holds playerLevel; index is the step (-1 past the last step).
    std::optional<std::string> CaluateCurrentSkinName(int playerLevel, int& index) const;
    void SetProgess(float startNum, float endValue, float time, std::function<void(float)> overAnim);
    void ShowProgress(float value);
    void OnOverAnim(float endId);
    void OnGotRewardClick();
    void OnLostItClick();

    engine::Tween progressTween_;
};

}  // namespace game
