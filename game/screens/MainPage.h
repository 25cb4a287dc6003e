// The main page between levels: the level label, the coin counter with its icon (where coin flights end),
// the vibration and music switches, the start button and the shop button. What it shows comes from the
// saved record; the two switches are the only place the player's settings change, and each change is
// saved at once. The record is also saved on every focus change of the application. One per scene,
// reached through `instance`.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/sched/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

class MainPage : public engine::Behaviour<MainPage> {
public:
    static inline engine::Ref<MainPage> instance;

    // Hidden at creation, shown by ShowMainPage and never hidden again: the level and the coins stay on
    // screen during a level.
    engine::Ref<engine::Transform> content;
    // Coin flights end at its world position.
    engine::Ref<engine::Image> coinsIcon;
    // Hidden while a level is played.
    engine::Ref<engine::GameObject> topBG;
    engine::Ref<engine::Toggle> vToggle;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Button> tapToStart;
    engine::Ref<engine::Button> shopBtn;

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;

    // The between-levels state: switches, top background, buttons, with the level and coins refreshed.
    void ShowMainPage();
    // Shows the saved balance; a count-up still running stops, so the counter never jumps back.
    void UpdateCoins();
    // Counts the counter from startNum up to the saved balance (read now) over `time` seconds; a count-up
    // still running stops first.
    void UpdateCoinsAnim(int startNum, float time);
    // "等级" followed by the saved level.
    void UpdateLevel();
    // Starts or stops the background music by the saved switch.
    void SetMusic();

    static void Fields(engine::FieldList<MainPage>& f) {
        f("content", &MainPage::content);
        f("coinsIcon", &MainPage::coinsIcon);
        f("topBG", &MainPage::topBG);
        f("vToggle", &MainPage::vToggle);
        f("musicToggle", &MainPage::musicToggle);
        f("levelText", &MainPage::levelText);
        f("coinsText", &MainPage::coinsText);
        f("tapToStart", &MainPage::tapToStart);
        f("shopBtn", &MainPage::shopBtn);
    }

private:
    void TapToStart();
    void ShowSwitchesAndButtons(bool shown);

    engine::Tween countUp_;
};

}  // namespace game
