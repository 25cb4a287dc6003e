// The real game headless with its shop: helpers to open it, press its buttons and tabs as a player
// would, answer rewarded videos as the native advertisement manager would, and read what the shop shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/ads/AdsController.h"
#include "game/ads/IAdsStrategy.h"
#include "game/save/PlayerData.h"
#include "game/screens/MainPage.h"
#include "game/screens/ScreenPilot.h"
#include "game/screens/ScreenLinks.h"
#include "game/shop/ShopManager.h"
#include "tests/integration/LevelFlowFixture.h"
#include "tests/support/ScriptedVideoAds.h"

namespace integration {

// Collects the log lines that contain a text.
class ShopLog {
public:
    ShopLog() {
        hook_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType) { lines_.push_back(text); });
    }
    ~ShopLog() { engine::Log::RemoveHook(hook_); }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines_) n += line == text;
        return n;
    }

private:
    int hook_ = 0;
    std::vector<std::string> lines_;
};

// Off the phone no video is ever answered; the shop tests answer them as the native manager would.
using AnsweredVideos = testing_support::ScriptedVideoAds;

class ShopGame : public HeadlessGame {
public:
    // With `pilot`, the built-in player taps the screens (and looks into the shop before every start).
    explicit ShopGame(RunOptions options = {}, bool pilot = false) : HeadlessGame(Tapping(options, pilot)) {
        game::AdsController::instance().currentAdsStrategy = videos_;
        if (pilot) app().world().FindObjectOfType<game::ScreenPilot>()->shopVisitChance = 1;
        Frame();
    }

    game::ShopManager& shop() { return *game::ShopManager::instance; }
    game::PlayerData& record() { return game::PlayerData::Get(); }
    game::ShopItemUI& cell(size_t i) { return *shop().shopItemsCommon.at(i); }
    game::ShopTab& tab(game::ItemRarity rarity) { return *shop().shopTabs.at(static_cast<size_t>(rarity)); }
    const game::ShopItemPage& page(game::ItemRarity rarity) { return shop().shopDataConfig->GetShopItemPage(rarity); }

    // What the main page's shop button does (the button itself hides once a level runs).
    void Open() { game::ScreenLinks::OpenShop(); }
    // Turns a tab on as a tap would (a tap on an off tab turns it on).
    void Tap(game::ItemRarity rarity) { game::ShopManager::instance->shopTabs.at(static_cast<size_t>(rarity))->GetComponent<engine::Toggle>()->SetIsOn(true); }
    void Tap(size_t cellIndex) { cell(cellIndex).selectBtn->Click(); }
    // The answer to the pending rewarded video.
    void AnswerVideo(bool earned) { videos_->Answer(earned); }

    // Which of the four unlock buttons show: reward video, video random unlock, coin unlock, ads item.
    std::vector<bool> Buttons() {
        return {Shown(*shop().videoGetRewardBtn), Shown(*shop().videoToRandomUnlockBtn), Shown(*shop().unlockWithCoinsBtn),
                Shown(*shop().onlyUnlockWithAdsBtn)};
    }
    // The cells whose frame shows.
    std::vector<size_t> Framed() {
        std::vector<size_t> framed;
        for (size_t i = 0; i < shop().shopItemsCommon.size(); ++i)
            if (cell(i).selectFrameImage->gameObject().activeSelf()) framed.push_back(i);
        return framed;
    }
    std::string SkinOf(size_t cellIndex) { return cell(cellIndex).getShopItem()->GetSkinName(); }
    // Owns every skin of the page but those listed.
    void OwnPageBut(game::ItemRarity rarity, const std::vector<size_t>& except) {
        const auto& items = page(rarity).shopItems;
        for (size_t i = 0; i < items.size(); ++i)
            if (std::find(except.begin(), except.end(), i) == except.end()) record().GotNewSkin(items[i].GetSkinName());
    }
    // The skin the player wears in the arena, once the frame has removed the one taken off.
    std::string WornInArena() {
        Frame();
        const engine::GameObject* root = app().world().Find("Characters/Player/Skin Root");
        if (!root || root->transform().childCount() == 0) return {};
        return root->transform().GetChild(root->transform().childCount() - 1)->gameObject().name();
    }
    // The record as stored in the preference file.
    nlohmann::json StoredRecord() {
        std::ifstream in(folder() / "prefs.json");
        const nlohmann::json prefs = nlohmann::json::parse(in);
        return nlohmann::json::parse(prefs.at("PlayerData").get<std::string>());
    }

    static bool Shown(const engine::Component& c) { return c.gameObject().activeSelf(); }

private:
    static RunOptions Tapping(RunOptions options, bool pilot) {
        options.tapScreens = pilot;
        return options;
    }

    std::shared_ptr<AnsweredVideos> videos_ = std::make_shared<AnsweredVideos>();
};

}  // namespace integration
