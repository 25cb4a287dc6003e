// The main page on its shipped content: what a fresh install shows, the switches saving at once and the
// music following its switch, start hiding the between-levels parts, the counter counting up without
// ever jumping back, and saves on focus changes.
#include "game/screens/MainPage.h"

#include "ScreenFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace {

using game::MainPage;
using game::PlayerData;

class MainPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        screens.Load("MainPage.json");
        screens.world.Frame(1.0f / 60.0f);  // the page's start
        page = MainPage::instance.Get();
        ASSERT_NE(page, nullptr);
    }

    bool MusicPlaying() const {
        const auto source = game::SoundManager::instance().audioSource;
        return source && source->isPlaying();
    }
    std::vector<bool> BetweenLevelsParts() const {
        return {page->vToggle->gameObject().activeSelf(), page->musicToggle->gameObject().activeSelf(),
                page->topBG->activeSelf(), page->tapToStart->gameObject().activeSelf(),
                page->shopBtn->gameObject().activeSelf()};
    }

    screens_test::ScreenWorld screens;
    MainPage* page = nullptr;
};

TEST_F(MainPageTest, AFreshInstallShowsLevelOneNoCoinsBothSwitchesOnAndPlaysMusic) {
    EXPECT_FALSE(page->content->gameObject().activeSelf());  // until a level is prepared
    page->ShowMainPage();
    EXPECT_TRUE(page->content->gameObject().activeInHierarchy());
    EXPECT_EQ(page->levelText->text, "等级1");
    EXPECT_EQ(page->coinsText->text, "0");
    EXPECT_TRUE(page->vToggle->isOn());
    EXPECT_TRUE(page->musicToggle->isOn());
    EXPECT_TRUE(MusicPlaying());
    EXPECT_TRUE(screens.Logged("SetMusic True"));
    EXPECT_EQ(BetweenLevelsParts(), std::vector<bool>(5, true));
    // Applying the saved switches saved nothing.
    EXPECT_EQ(screens.Saves(), 0);
}

TEST_F(MainPageTest, EachSwitchIsStoredAndSavedAtOnceAndMusicFollowsItsSwitch) {
    struct Case {
        bool music;  // which switch
        bool on;
        const char* stored;
    };
    for (const Case c : {Case{false, false, "\"Vibration\":false"}, Case{true, false, "\"musicOpen\":false"},
                         Case{true, true, "\"musicOpen\":true"}, Case{false, true, "\"Vibration\":true"}}) {
        engine::Toggle& toggle = c.music ? *page->musicToggle : *page->vToggle;
        const int saves = screens.Saves();
        toggle.SetIsOn(c.on);
        EXPECT_EQ(screens.Saves(), saves + 1);
        EXPECT_NE(screens.StoredRecord().find(c.stored), std::string::npos) << screens.StoredRecord();
        EXPECT_EQ(c.music ? PlayerData::Get().musicOpen : PlayerData::Get().Vibration, c.on);
        if (c.music) {
            EXPECT_EQ(MusicPlaying(), c.on);
            EXPECT_EQ(screens.LastLineStarting("SetMusic "), c.on ? "SetMusic True" : "SetMusic False");
        }
    }
    // Vibration alone never touches the music.
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(MainPageTest, AStoredRecordIsShownAsItIs) {
    PlayerData& record = PlayerData::Get();
    record.Level = 27;
    record.Coins = 1234;
    page->ShowMainPage();
    EXPECT_EQ(page->levelText->text, "等级27");
    EXPECT_EQ(page->coinsText->text, "1234");
}

TEST_F(MainPageTest, StartHidesTheSwitchesAndButtonsButKeepsLevelAndCoins) {
    page->ShowMainPage();
    page->tapToStart->Click();
    EXPECT_EQ(BetweenLevelsParts(), std::vector<bool>(5, false));
    EXPECT_TRUE(page->content->gameObject().activeSelf());
    EXPECT_TRUE(page->levelText->gameObject().activeInHierarchy());
    EXPECT_TRUE(page->coinsText->gameObject().activeInHierarchy());
    page->ShowMainPage();
    EXPECT_EQ(BetweenLevelsParts(), std::vector<bool>(5, true));
}

TEST_F(MainPageTest, CountUpClimbsFromTheOldBalanceToTheSavedOne) {
    PlayerData::Get().Coins = 190;
    page->UpdateCoinsAnim(100, 1.5f);
    std::vector<int> shown;
    for (int frame = 0; frame < 100; ++frame) {
        screens.world.Frame(1.0f / 60.0f);
        shown.push_back(std::stoi(page->coinsText->text));
    }
    EXPECT_GT(shown.front(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown[88], 190);  // 1.5 s
    EXPECT_LT(shown[80], 190);
    EXPECT_EQ(shown.back(), 190);
}

// A count-up still running when the balance is shown anew (the next level's page, the shop) must not
// write its older numbers over the new value afterwards.
TEST_F(MainPageTest, ANewValueStopsTheRunningCountUp) {
    PlayerData::Get().Coins = 190;
    page->UpdateCoinsAnim(100, 1.5f);
    screens.Seconds(0.5);
    PlayerData::Get().Coins = 400;
    page->UpdateCoins();
    screens.Seconds(0.1);
    EXPECT_EQ(page->coinsText->text, "400");

    page->UpdateCoinsAnim(400, 1.5f);  // nothing to count: stays
    PlayerData::Get().Coins = 490;
    page->UpdateCoinsAnim(400, 1.5f);
    screens.Seconds(2.0);
    EXPECT_EQ(page->coinsText->text, "490");
}

TEST_F(MainPageTest, EveryFocusChangeSavesTheRecord) {
    PlayerData::Get().Coins = 55;  // a change made elsewhere without saving
    screens.world.SendApplicationFocus(false);
    screens.world.SendApplicationFocus(true);
    EXPECT_EQ(screens.Saves(), 2);
    EXPECT_NE(screens.StoredRecord().find("\"Coins\":55"), std::string::npos);
}

}  // namespace
