// The level-end screen on its shipped content, with the main page and the coin flight: what a loss and a
// win show and when, the rewards (90, or 270 after an earned video) saved and flown, the level raise, the
// interstitial requests, and that each result is collected at most once and continued exactly once,
// whatever comes late.
#include "game/screens/LevelEndScene.h"

#include <memory>

#include "ScreenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "game/ads/AdsController.h"
#include "game/ads/IAdsStrategy.h"
#include "game/screens/FlyCoinsEffect.h"
#include "game/screens/MainPage.h"
#include "game/screens/SkinRewardCtrl.h"
#include "tests/support/ScriptedVideoAds.h"

namespace {

using game::LevelEndScene;
using game::PlayerData;

using ScriptedAds = testing_support::ScriptedVideoAds;

class LevelEndSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto pictures = std::filesystem::path(MATCHFALL_SOURCE_DIR) / "content" / "pictures";
        for (const char* manifest : {"pictures.json", "skins/portraits.json"})
            ASSERT_TRUE(sprites.LoadManifest(pictures / manifest));
        screens.Load("LevelEnd.json");
        screens.Load("MainPage.json");
        screens.Load("CoinFlight.json");
        screens.world.Frame(kFrame);
        end = LevelEndScene::instance.Get();
        page = game::MainPage::instance.Get();
        ASSERT_NE(end, nullptr);
        game::AdsController::instance().currentAdsStrategy = ads;
        page->ShowMainPage();
        page->tapToStart->Click();  // a level is being played
    }

    bool Shown(const engine::Component& c) const { return c.gameObject().activeInHierarchy(); }
    bool Shown(const engine::GameObject& o) const { return o.activeInHierarchy(); }
    int Interstitials() const {
        int requests = 0;
        for (const std::string& line : screens.log) requests += line == "播放广告 ShowInsert";
        return requests;
    }
    int Flights() const { return game::FlyCoinsEffect::instance->transform().childCount() - 1; }
    void Win() {
        end->ShowResult(true, 1.5f);
        screens.Seconds(1.5 + 0.05);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::SpriteLibrary sprites{engine::SpriteLibrary::Mode::SizesOnly};
    screens_test::ScreenWorld screens;
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    LevelEndScene* end = nullptr;
    game::MainPage* page = nullptr;
};

TEST_F(LevelEndSceneTest, ALossShowsTheFailPanelAtOnceAndContinuesToTheSameLevel) {
    PlayerData::Get().Coins = 40;
    PlayerData::Get().cellProgess = 2;
    end->ShowResult(false, 1.5f);
    EXPECT_TRUE(Shown(*end->content));
    EXPECT_TRUE(end->content->enabled());
    EXPECT_TRUE(Shown(*end->failedTf));
    EXPECT_FALSE(Shown(*end->completeTf));
    EXPECT_FALSE(Shown(*end->multiThreeAdReward));
    EXPECT_TRUE(Shown(*end->tapContineBtn));
    EXPECT_EQ(Interstitials(), 1);

    end->tapContineBtn->Click();
    EXPECT_FALSE(Shown(*end->content));
    EXPECT_TRUE(page->tapToStart->gameObject().activeSelf());
    EXPECT_EQ(PlayerData::Get().Level, 1);
    EXPECT_EQ(PlayerData::Get().cellProgess, 2);
    EXPECT_EQ(PlayerData::Get().Coins, 40);
    EXPECT_EQ(Interstitials(), 1);  // "getInsertFrequency" reads 0 here: none on continue
    EXPECT_EQ(end->ResultsContinued(), 1);
}

TEST_F(LevelEndSceneTest, AWinWaitsWithTheBackdropOffThenShowsTheCoinPictureAndBothRewards) {
    PlayerData::Get().Level = 26;  // no skin is earned past the last step
    end->ShowResult(true, 1.5f);
    EXPECT_EQ(Interstitials(), 1);  // at once, not after the delay
    EXPECT_TRUE(Shown(*end->content));
    EXPECT_FALSE(end->content->enabled());
    EXPECT_FALSE(Shown(*end->completeTf));
    EXPECT_FALSE(Shown(*end->tapContineBtn));
    screens.Seconds(1.4);
    EXPECT_FALSE(Shown(*end->completeTf));
    EXPECT_EQ(PlayerData::Get().Level, 26);
    screens.Seconds(0.15);
    EXPECT_TRUE(end->content->enabled());
    EXPECT_TRUE(Shown(*end->completeTf));
    EXPECT_TRUE(Shown(*end->bgCommonObj));
    EXPECT_TRUE(Shown(*end->iconReward));
    EXPECT_FALSE(Shown(*end->skinRewardCtrl));
    EXPECT_TRUE(Shown(*end->normalRewardBtn));
    EXPECT_TRUE(Shown(*end->multiThreeAdReward));
    EXPECT_TRUE(end->multiThreeAdReward->IsInteractable());
    EXPECT_EQ(end->currentReward, 90);
    EXPECT_EQ(PlayerData::Get().Level, 27);  // raised, not saved yet
    EXPECT_EQ(screens.StoredRecord(), "");
}

TEST_F(LevelEndSceneTest, TheLevelGroupWrapsAfterItsFifthLevel) {
    struct Case {
        int cellBefore, cellAfter;
    };
    for (const Case c : {Case{0, 1}, Case{3, 4}, Case{4, 0}}) {
        PlayerData::Get().Level = 30;
        PlayerData::Get().cellProgess = c.cellBefore;
        Win();
        EXPECT_EQ(PlayerData::Get().cellProgess, c.cellAfter) << c.cellBefore;
        EXPECT_EQ(PlayerData::Get().Level, 31);
        end->tapContineBtn->Click();
    }
}

// The normal reward: 90 coins saved at once with the level raise, flown from its own button, the counter
// counting up from the old balance from the first arrival, the screen closing 0.5 s after the last coin.
TEST_F(LevelEndSceneTest, TheNormalRewardPaysNinetyFromItsButton) {
    PlayerData::Get().Level = 26;
    PlayerData::Get().Coins = 100;
    page->UpdateCoins();
    Win();
    end->normalRewardBtn->Click();
    EXPECT_FALSE(Shown(*end->normalRewardBtn));
    EXPECT_FALSE(end->multiThreeAdReward->IsInteractable());
    EXPECT_EQ(PlayerData::Get().Coins, 190);
    EXPECT_NE(screens.StoredRecord().find("\"Level\":27,"), std::string::npos);
    EXPECT_NE(screens.StoredRecord().find("\"Coins\":190,"), std::string::npos);
    ASSERT_EQ(Flights(), 1);
    const engine::Transform& flight = *game::FlyCoinsEffect::instance->transform().GetChild(1);
    EXPECT_EQ(flight.position(), end->normalRewardBtn->transform().position());

    const int coins = game::FlyCoinsEffect::instance->animTf->childCount();
    const double lastArrival = 0.2 * (coins - 1) + 1.6;
    screens.Seconds(1.5);
    EXPECT_EQ(page->coinsText->text, "100");  // until the first coin arrives
    screens.Seconds(0.2);
    EXPECT_GT(std::stoi(page->coinsText->text), 100);
    screens.Seconds(lastArrival + 0.45 - 1.7);
    EXPECT_TRUE(Shown(*end->content));
    screens.Seconds(0.1);
    EXPECT_FALSE(Shown(*end->content));
    EXPECT_EQ(end->ResultsContinued(), 1);
    screens.Seconds(1.5);
    EXPECT_EQ(page->coinsText->text, "190");
}

TEST_F(LevelEndSceneTest, AnEarnedVideoPaysTwoHundredSeventyFromItsButtonAndAMissedOneNothing) {
    PlayerData::Get().Level = 26;
    Win();
    end->multiThreeAdReward->Click();
    EXPECT_TRUE(Shown(*end->normalRewardBtn));  // pressing changes nothing else
    ads->Answer(false);
    EXPECT_TRUE(screens.Logged("ssssssssssssssss4"));
    EXPECT_EQ(PlayerData::Get().Coins, 0);
    EXPECT_TRUE(end->multiThreeAdReward->IsInteractable());

    end->multiThreeAdReward->Click();
    ads->Answer(true);
    EXPECT_EQ(end->currentReward, 270);
    EXPECT_EQ(PlayerData::Get().Coins, 270);
    EXPECT_NE(screens.StoredRecord().find("\"Coins\":270,"), std::string::npos);
    ASSERT_EQ(Flights(), 1);
    EXPECT_EQ(game::FlyCoinsEffect::instance->transform().GetChild(1)->position(),
              end->multiThreeAdReward->transform().position());
}

// The normal reward stays pressable while a video is pending: a late "earned" must not collect again.
TEST_F(LevelEndSceneTest, ALateVideoAnswerAfterTheNormalRewardGrantsNothing) {
    PlayerData::Get().Level = 26;
    Win();
    end->multiThreeAdReward->Click();
    end->normalRewardBtn->Click();
    ads->Answer(true);
    EXPECT_EQ(PlayerData::Get().Coins, 90);
    EXPECT_EQ(Flights(), 1);
    screens.Seconds(5.0);
    EXPECT_EQ(end->ResultsContinued(), 1);
    EXPECT_EQ(PlayerData::Get().Level, 27);
}

// A continue during the flight goes on once; the flight's own end, coming later, must not continue the
// run a second time (nor the next result).
TEST_F(LevelEndSceneTest, AContinueDuringTheFlightAndTheFlightsLateEndContinueOnce) {
    PlayerData::Get().Level = 26;
    Win();
    end->normalRewardBtn->Click();
    screens.Seconds(0.5);
    end->tapContineBtn->Click();
    EXPECT_EQ(end->ResultsContinued(), 1);
    page->tapToStart->Click();
    end->ShowResult(false, 1.5f);  // the next level already lost while the coins still fly
    screens.Seconds(5.0);
    EXPECT_EQ(end->ResultsContinued(), 1);
    EXPECT_TRUE(Shown(*end->failedTf));
    EXPECT_EQ(PlayerData::Get().Level, 27);
}

// A continue before the win panel showed would prepare the next level before the win raised it.
TEST_F(LevelEndSceneTest, NoContinueWhileAWinWaitsForItsPanel) {
    PlayerData::Get().Level = 26;
    end->ShowResult(true, 1.5f);
    screens.Seconds(0.5);
    end->TapContinue();
    EXPECT_EQ(end->ResultsContinued(), 0);
    screens.Seconds(1.1);
    EXPECT_TRUE(Shown(*end->completeTf));
    EXPECT_EQ(PlayerData::Get().Level, 27);
    end->TapContinue();
    end->TapContinue();
    EXPECT_EQ(end->ResultsContinued(), 1);
}

}  // namespace

namespace {

// While a skin is earned the widget takes the coin picture's place; the win that completes it leaves the
// player only the claim panel's two choices: claim (the skin, worn from the next level, and 180 coins)
// or leave (nothing).
TEST_F(LevelEndSceneTest, TheSkinWidgetOnTheWinPanelAndTheFifthWinOfAStep) {
    struct Case {
        int level;
        bool full;
        bool claim;
    };
    for (const Case c : {Case{1, false, false}, Case{5, true, true}, Case{10, true, false}}) {
        SCOPED_TRACE(c.level);
        PlayerData& record = PlayerData::Get();
        record.Level = c.level;
        const int32_t coins = record.Coins;
        const int continued = end->ResultsContinued();
        Win();
        game::SkinRewardCtrl& skin = *end->skinRewardCtrl;
        EXPECT_TRUE(Shown(skin));
        EXPECT_FALSE(Shown(*end->iconReward));
        EXPECT_EQ(Shown(*end->normalRewardBtn), !c.full);
        EXPECT_EQ(Shown(*end->multiThreeAdReward), !c.full);
        EXPECT_EQ(Shown(*end->tapContineBtn), !c.full);
        screens.Seconds(1.1);  // the fill's second
        EXPECT_EQ(Shown(*skin.rewardTf), c.full);
        if (!c.full) {
            end->tapContineBtn->Click();
            continue;
        }
        const std::string name = skin.skinFace->sprite;
        (c.claim ? skin.adGotRewardbtn : skin.lostItBtn)->Click();
        screens.Seconds(4.0);
        EXPECT_EQ(end->ResultsContinued(), continued + 1);
        EXPECT_EQ(record.Coins, coins + (c.claim ? 180 : 0));
        EXPECT_EQ(record.HadSkin(name), c.claim);
        EXPECT_EQ(record.PlayerType == name, c.claim);
        EXPECT_EQ(record.Level, c.level + 1);
        EXPECT_NE(screens.StoredRecord().find("\"Level\":" + std::to_string(c.level + 1) + ","), std::string::npos);
    }
}

}  // namespace
