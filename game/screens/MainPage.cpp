/*
 * Keeps the page between levels in step with the saved record. Start sets the switches and
 * connects the buttons, ShowMainPage refreshes the labels and reveals the controls, and a tap on
 * start hides them and hands over to GameManager. UpdateCoins and UpdateCoinsAnim share one tween,
 * which each of them stops before it takes over the counter.
 */
#include "game/screens/MainPage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "game/infra/SoundManager.h"
#include "game/save/PlayerData.h"
#include "game/screens/ScreenLinks.h"
#include "game/trace/GameTrace.h"

namespace game {

void MainPage::Awake() {
    instance = this;
    content->gameObject().SetActive(false);
}

void MainPage::Start() {
    PlayerData& record = PlayerData::Get();
    // Each switch takes the saved value before it listens, so applying it neither saves nor restarts music.
    vToggle->SetIsOnWithoutNotify(record.Vibration);
    vToggle->onValueChanged.AddListener([](bool on) {
        PlayerData::Get().Vibration = on;
        PlayerData::Get().FlushData();
    });
    musicToggle->SetIsOnWithoutNotify(record.musicOpen);
    musicToggle->onValueChanged.AddListener([this](bool on) {
        PlayerData::Get().musicOpen = on;
        PlayerData::Get().FlushData();
        SetMusic();
    });
    tapToStart->onClick.AddListener([this] { TapToStart(); });
    shopBtn->onClick.AddListener([] {
        ScreenLinks::OpenShop();
        ScreenLinks::PlayInterstitial();
    });
    vToggle->gameObject().SetActive(true);
    UpdateCoins();
    UpdateLevel();
    SetMusic();
}

void MainPage::OnApplicationFocus(bool /*focused*/) { PlayerData::Get().FlushData(); }

void MainPage::ShowSwitchesAndButtons(bool shown) {
    vToggle->gameObject().SetActive(shown);
    musicToggle->gameObject().SetActive(shown);
    topBG->SetActive(shown);
    tapToStart->gameObject().SetActive(shown);
    shopBtn->gameObject().SetActive(shown);
}

void MainPage::ShowMainPage() {
    // The content stays active during a level, so the start button has to be tested too: it tells
    // a real return from a repeated call, which is not traced again.
    const bool alreadyShown = content->gameObject().activeSelf() && tapToStart->gameObject().activeSelf();
    content->gameObject().SetActive(true);
    ShowSwitchesAndButtons(true);
    UpdateCoins();
    UpdateLevel();
    if (!alreadyShown) GameTrace::Screen("main");
}

void MainPage::UpdateCoins() {
    countUp_.Kill();
    coinsText->text = std::to_string(PlayerData::Get().Coins);
}

void MainPage::UpdateCoinsAnim(int startNum, float time) {
    countUp_.Kill();
    const int end = PlayerData::Get().Coins;
    // The tween runs on after this call returns, so the getter and setter share ownership of the
    // running count, which begins at startNum.
    auto shown = std::make_shared<int>(startNum);
    const engine::Ref<engine::Text> label = coinsText;
    countUp_ = world().tweens().To([shown] { return *shown; },
                                   [shown, label](int value) {
                                       *shown = value;
                                       if (label) label->text = std::to_string(value);
                                   },
                                   end, time);
    world().tweens().Bind(countUp_, *coinsText);
}

void MainPage::UpdateLevel() { levelText->text = "等级" + std::to_string(PlayerData::Get().Level); }

// Reads the record and not the switch, so a new setting has to be stored before this is called.
void MainPage::SetMusic() {
    const bool on = PlayerData::Get().musicOpen;
    engine::Log::Info(std::string("SetMusic ") + (on ? "True" : "False"));
    SoundManager::instance().PLayBGM(on);
}

void MainPage::TapToStart() {
    // The start button goes before the level begins, so it cannot be tapped a second time.
    ShowSwitchesAndButtons(false);
    if (GameManager::instance) GameManager::instance->StartGame();
}

}  // namespace game
