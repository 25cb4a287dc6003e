// The skin reward widget on its shipped content, in the level-end screen's win panel with the main page
// and the coin flight: the step and progress of each level, the fill of one win in 32-bit steps, the
// claim panel of a full skin with its turning light, the claim (skin owned and worn, 180 coins, all
// stored at once) and leaving (nothing granted, the win's level raise stored).
#include "game/screens/SkinRewardCtrl.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "ScreenFixture.h"
#include "engine/render/SpriteLibrary.h"
#include "game/screens/LevelEndScene.h"
#include "game/screens/MainPage.h"
#include "game/trace/Trace.h"

namespace {

using game::PlayerData;
using game::SkinRewardCtrl;

constexpr const char* kStepSkins[] = {"Skin_Good_1", "Skin_Fine_5", "Skin_Rare_3", "Skin_Epic_0", "Skin_Best_8"};

class SkinRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto pictures = std::filesystem::path(MATCHFALL_SOURCE_DIR) / "content" / "pictures";
        for (const char* manifest : {"pictures.json", "skins/portraits.json"})
            ASSERT_TRUE(sprites.LoadManifest(pictures / manifest));
        trace = std::filesystem::temp_directory_path() / ("matchfall-skinreward-" + std::to_string(::getpid()) + ".jsonl");
        game::Trace::Open(trace);
        screens.Load("LevelEnd.json");
        screens.Load("MainPage.json");
        screens.Load("CoinFlight.json");
        screens.world.Frame(1.0f / 60.0f);
        end = game::LevelEndScene::instance.Get();
        ASSERT_NE(end, nullptr);
        reward = end->skinRewardCtrl.Get();
        page = game::MainPage::instance.Get();
        page->ShowMainPage();
        page->tapToStart->Click();
    }
    void TearDown() override {
        game::Trace::Close();
        std::filesystem::remove(trace);
    }

    // A win at `level` on the level-end screen, until its skin's fill has ended; true when it is full.
    bool Win(int level) {
        PlayerData::Get().Level = level;
        end->ShowResult(true, 1.5f);
        screens.Seconds(1.55);
        const bool full = reward->gameObject().activeInHierarchy() && !end->normalRewardBtn->gameObject().activeSelf();
        screens.Seconds(1.05);
        return full;
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (nlohmann::json event = nlohmann::json::parse(line); event["event"] == name) out.push_back(event);
        return out;
    }
    bool ClaimPanelShown() const { return reward->rewardTf->gameObject().activeSelf(); }

    engine::SpriteLibrary sprites{engine::SpriteLibrary::Mode::SizesOnly};
    screens_test::ScreenWorld screens;
    std::filesystem::path trace;
    game::LevelEndScene* end = nullptr;
    SkinRewardCtrl* reward = nullptr;
    game::MainPage* page = nullptr;
};

TEST_F(SkinRewardTest, EachLevelFallsInItsStepWithTheProgressBeforeIt) {
    struct Case {
        int level;
        float progress;  // CaluateProgess(level)
        const char* skin;  // of the step, or none
    };
    for (const Case c : {Case{0, 0, kStepSkins[0]}, Case{1, 0, kStepSkins[0]}, Case{3, 0.4f, kStepSkins[0]},
                         Case{5, 0.8f, kStepSkins[0]}, Case{6, 0, kStepSkins[1]}, Case{10, 0.8f, kStepSkins[1]},
                         Case{14, 0.6f, kStepSkins[2]}, Case{21, 0, kStepSkins[4]}, Case{25, 0.8f, kStepSkins[4]},
                         Case{26, -1, nullptr}, Case{300, -1, nullptr}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(reward->CaluateProgess(c.level), c.progress);
        PlayerData::Get().Level = c.level;
        EXPECT_EQ(reward->CanShow(), c.skin != nullptr);
        if (!c.skin) continue;
        reward->ReadySkinReward();
        EXPECT_EQ(reward->skinFace->sprite, c.skin);
        EXPECT_EQ(reward->skinMask->sprite, c.skin);
        EXPECT_EQ(reward->skinFace->fillAmount, c.progress);
        EXPECT_EQ(reward->progessText->text, std::to_string(static_cast<int>(c.progress * 100)) + "%");
    }
    EXPECT_TRUE(screens.Logged(" testLevel 14  skinProId 3 skinProgress 0.6"));
    EXPECT_TRUE(screens.Logged(" testLevel -1  skinProId 4 skinProgress 0.8"));
}

TEST_F(SkinRewardTest, AnOwnedSkinOrFinishedRewardsShowNoWidget) {
    PlayerData& record = PlayerData::Get();
    record.Level = 7;
    record.GotNewSkin(kStepSkins[1]);
    EXPECT_FALSE(reward->CanShow());
    EXPECT_EQ(reward->CaluateProgess(-1), -2);
    // The ownership test is only for the saved level.
    EXPECT_EQ(reward->CaluateProgess(7), 0.2f);
    record.Level = 3;
    EXPECT_TRUE(reward->CanShow());
    record.overSkinReward = true;
    EXPECT_FALSE(reward->CanShow());
}

TEST_F(SkinRewardTest, EachWinOfAStepAddsAFifthInFloat32UntilTheFifthCompletesIt) {
    // The steps as 32-bit floats add them: 0.4f + 0.2f is 0.6f (not 0.6), 0.8f + 0.2f is exactly 1.
    const float reached[] = {0.2f, 0.4f, 0.4f + 0.2f, 0.8f, 1.0f};
    const char* shown[] = {"20%", "40%", "60%", "80%", "100%"};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const int saves = screens.Saves();
        PlayerData::Get().Level = level;
        reward->ReadySkinReward();
        const float before = reward->skinFace->fillAmount;
        EXPECT_EQ(reward->ShowSkinProgess(), level == 5);
        EXPECT_EQ(screens.Saves(), saves + 1);
        screens.Seconds(0.5);
        EXPECT_GT(reward->skinFace->fillAmount, before);
        EXPECT_LT(reward->skinFace->fillAmount, reached[level - 1]);
        screens.Seconds(0.55);
        EXPECT_EQ(reward->skinFace->fillAmount, reached[level - 1]);
        EXPECT_EQ(reward->progessText->text, shown[level - 1]);
        EXPECT_EQ(ClaimPanelShown(), level == 5);
    }
    EXPECT_EQ(static_cast<double>(0.4f + 0.2f), static_cast<double>(0.6f));
    EXPECT_NE(static_cast<double>(0.4f + 0.2f), 0.6);
}

TEST_F(SkinRewardTest, TheFifthWinOpensTheClaimPanelWithItsLightTurningTwoDegreesAFrame) {
    EXPECT_FALSE(Win(4));
    EXPECT_FALSE(ClaimPanelShown());
    end->tapContineBtn->Click();
    EXPECT_TRUE(Win(5));
    EXPECT_TRUE(screens.Logged("-----OnOverAnim------ endId 0.8"));
    EXPECT_TRUE(screens.Logged("-----OnOverAnim------ endId 1"));
    EXPECT_TRUE(ClaimPanelShown());
    EXPECT_TRUE(reward->adGotRewardbtn->interactable);
    ASSERT_TRUE(reward->lightHint->enabled());
    std::vector<std::string> shown;
    for (const nlohmann::json& e : Events("screen")) shown.push_back(e["name"]);
    EXPECT_EQ(shown, (std::vector<std::string>{"main", "win", "main", "win", "skin_claim"}));

    // Per frame, whatever the frame's length: 120 degrees a second at 60 frames, 60 at 30.
    engine::Transform& light = reward->lightHint->transform();
    for (const auto& [dt, frames, turned] : {std::tuple{1.0f / 60, 60, -120.0f}, std::tuple{1.0f / 30, 30, -60.0f}}) {
        light.SetLocalEulerAngles({0, 0, 0});
        screens.world.Advance(frames, dt);
        EXPECT_NEAR(std::remainder(light.localEulerAngles().z - turned, 360.0f), 0, 0.05f) << frames;
    }
    // The next win's widget starts without the panel and with the light at rest.
    reward->lostItBtn->Click();
    Win(6);
    EXPECT_FALSE(ClaimPanelShown());
    EXPECT_FALSE(reward->lightHint->enabled());
    EXPECT_EQ(reward->skinFace->sprite, kStepSkins[1]);
}

TEST_F(SkinRewardTest, ClaimingOwnsAndWearsTheSkinAndPays180StoredAtOnce) {
    PlayerData& record = PlayerData::Get();
    record.Coins = 40;
    record.cellProgess = 4;
    page->UpdateCoins();
    ASSERT_TRUE(Win(5));
    const int saves = screens.Saves();
    reward->adGotRewardbtn->Click();
    EXPECT_FALSE(reward->adGotRewardbtn->interactable);
    reward->adGotRewardbtn->Click();  // a second tap does nothing
    EXPECT_EQ(record.skinGotList, (std::vector<std::string>{"Skin_Good_0", kStepSkins[0]}));
    EXPECT_EQ(record.PlayerType, kStepSkins[0]);
    EXPECT_EQ(record.Coins, 220);
    EXPECT_TRUE(screens.Logged("Got Skin : Skin_Good_1"));
    EXPECT_EQ(screens.Saves(), saves + 1);
    // The win's level raise and its wrapped level group go with it.
    EXPECT_EQ(screens.StoredRecord(),
              R"({"Level":6,"Vibration":true,"musicOpen":true,"Coins":220,"cellProgess":0,"PlayerType":"Skin_Good_1",)"
              R"("skinGotList":["Skin_Good_0","Skin_Good_1"],"overSkinReward":false})");
    const std::vector<nlohmann::json> granted = Events("skin_granted");
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0]["skin"], kStepSkins[0]);
    EXPECT_EQ(granted[0]["how"], "reward");
    const std::vector<nlohmann::json> coins = Events("coins");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["coins"], 220);
    EXPECT_EQ(coins[0]["delta"], 180);

    // The counter counts up from the old balance once the first coin has arrived; the screen goes on
    // when the last one has.
    screens.Seconds(1.5);
    EXPECT_EQ(page->coinsText->text, "40");
    screens.Seconds(0.2);
    const int counted = std::stoi(page->coinsText->text);
    EXPECT_GT(counted, 40);
    EXPECT_LT(counted, 220);
    EXPECT_EQ(end->ResultsContinued(), 0);
    screens.Seconds(1.0);
    EXPECT_EQ(end->ResultsContinued(), 1);
    screens.Seconds(0.6);
    EXPECT_EQ(page->coinsText->text, "220");
}

TEST_F(SkinRewardTest, LeavingGrantsNothingAndStoresTheWinsLevelRaise) {
    PlayerData& record = PlayerData::Get();
    record.Coins = 40;
    ASSERT_TRUE(Win(5));
    reward->lostItBtn->Click();
    EXPECT_EQ(end->ResultsContinued(), 1);
    EXPECT_EQ(record.skinGotList, std::vector<std::string>{"Skin_Good_0"});
    EXPECT_EQ(record.PlayerType, "Skin_Good_0");
    EXPECT_EQ(record.Coins, 40);
    EXPECT_TRUE(Events("skin_granted").empty());
    EXPECT_TRUE(Events("coins").empty());
    EXPECT_NE(screens.StoredRecord().find(R"("Level":6,)"), std::string::npos) << screens.StoredRecord();
    // The next win falls into the next step.
    EXPECT_FALSE(Win(6));
    EXPECT_EQ(reward->skinFace->sprite, kStepSkins[1]);
    EXPECT_EQ(reward->skinFace->fillAmount, 0.2f);
    EXPECT_EQ(reward->progessText->text, "20%");
}

TEST_F(SkinRewardTest, AClaimsFlightEndingAfterTheNextResultOpenedLeavesThatResultOpen) {
    ASSERT_TRUE(Win(5));
    reward->adGotRewardbtn->Click();
    reward->lostItBtn->Click();  // away before the coins arrive
    EXPECT_EQ(end->ResultsContinued(), 1);
    end->ShowResult(false, 1.5f);  // the next level is lost at once
    screens.Seconds(3.0);           // meanwhile the claim's last coin arrives
    EXPECT_EQ(end->ResultsContinued(), 1);
    EXPECT_TRUE(end->failedTf->gameObject().activeInHierarchy());
    EXPECT_EQ(PlayerData::Get().Coins, 180);
}

}  // namespace
