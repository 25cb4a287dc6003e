// Preparing a level: theme, layout key, board, billboard, progress bar, player and bots, by level number
// and in test mode; the end of a level; the wiped store.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "GameManagerFixture.h"
#include "game/flow/GameDefine.h"

namespace {

using flow_test::FlowWorld;
using flow_test::SceneOptions;
using game::GameState;
using game::LevelThemeType;

// Each case runs a whole preparation in a world of its own, then checks that the manager, boards,
// billboard, scenery and progress bar agree on one theme. Level 30 is Volcano and level 31 is
// Default again, so the themes go round in a cycle, and the next head shown at Volcano is
// Default's.
TEST(GameManagerLevel, LevelNumbersChooseThemeBoardBillboardAndHeads) {
    struct Case {
        int level;
        LevelThemeType theme;
        const char* nextHead;
    };
    for (const Case c : {Case{1, LevelThemeType::Default, "head_Meadow"}, Case{6, LevelThemeType::Meadow, "head_Canyon"},
                         Case{30, LevelThemeType::Volcano, "head_Default"}, Case{31, LevelThemeType::Default, "head_Meadow"},
                         // A damaged saved level still names a theme, with no overflow on the way.
                         Case{INT32_MIN, LevelThemeType::Volcano, "head_Default"},
                         Case{INT32_MAX, LevelThemeType::Meadow, "head_Canyon"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FlowWorld scene(SceneOptions{.level = c.level});
        scene.FirstFrame();
        game::GameManager& manager = *scene.manager;
        EXPECT_EQ(manager.gameState, GameState::Idle);
        EXPECT_EQ(manager.levelThemeType, c.theme);
        // An assert, because the next line reads through the config and must not run without one.
        ASSERT_TRUE(manager.currentLevelConfig);
        EXPECT_EQ(manager.currentLevelConfig->levelThemeType, c.theme);
        // Only the range can be checked here, since the key may be drawn at random. Level 1 is the
        // exception and has the fixed key 3.
        EXPECT_GE(manager.boardLayoutTypeKey, 3);
        EXPECT_LE(manager.boardLayoutTypeKey, 6);
        if (c.level == 1) {
            EXPECT_EQ(manager.boardLayoutTypeKey, 3);
        }

        EXPECT_EQ(manager.currentBoardCtrl.Get(), &scene.BoardOf(c.theme));
        // The key is the side of a square board: key 3 gives 9 platforms, key 6 gives 36.
        EXPECT_EQ(manager.currentBoardCtrl->BoardAmountEnsure(), manager.boardLayoutTypeKey * manager.boardLayoutTypeKey);
        // Checked over every board, so a board of another theme left switched on fails as well as
        // a missing one.
        for (auto* board : scene.boards) EXPECT_EQ(board->gameObject().activeSelf(), board->levelThemeType == c.theme);
        ASSERT_TRUE(manager.currentBillboardCtrl);
        EXPECT_EQ(manager.currentBillboardCtrl->levelThemeType, c.theme);
        // The billboard is chosen during preparation, but its picture stays hidden while nothing
        // has been revealed.
        EXPECT_FALSE(manager.currentBillboardCtrl->m_Image->gameObject().activeSelf());
        for (const auto& scenery : scene.themes->levelThemes)
            EXPECT_EQ(scenery->gameObject().activeSelf(), scenery->m_Theme == c.theme);

        EXPECT_EQ(scene.bar->currentModeImage->sprite, "head_" + std::string(game::LevelThemeTypeName(c.theme)));
        EXPECT_EQ(scene.bar->nextModeImage->sprite, c.nextHead);
        EXPECT_TRUE(scene.bar->content->gameObject().activeSelf());
    }
}

// The skin is looked up while the first frame prepares the level. A name without a template must
// lead to the default skin, one warning, and a saved record that no longer holds the bad name.
TEST(GameManagerLevel, ASavedSkinWithoutTemplateGivesTheDefaultSkinAndTheRecordIsCorrected) {
    for (const std::string saved : {"Skin_Nope_99", ""}) {
        SCOPED_TRACE("saved skin \"" + saved + "\"");
        FlowWorld scene;
        scene.skins->missing = {saved};
        // Set after the scene is built but before its first frame, because the preparation in that
        // frame reads it.
        game::PlayerData::Get().PlayerType = saved;
        std::vector<std::string> warnings;
        // The hook holds a reference to the local vector, so it has to be removed before the
        // vector goes out of scope at the end of the pass.
        const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Warning) warnings.push_back(text);
        });
        scene.FirstFrame();
        engine::Log::RemoveHook(hook);
        EXPECT_EQ(scene.player->Count("ReveiveTargt Skin_Good_0"), 1);
        // Comparing the whole vector also demands that no second warning was logged.
        EXPECT_EQ(warnings, std::vector<std::string>{"GameManager: the saved skin \"" + saved +
                                                     "\" does not exist; the player wears Skin_Good_0"});
        // Flushed first, so that the text read from the store on the next line holds the current
        // record.
        game::PlayerData::Get().FlushData();
        EXPECT_NE(engine::Prefs::Instance().GetString("PlayerData").find(R"("PlayerType":"Skin_Good_0")"), std::string::npos);
    }
}

// Level 2 may draw keys 3 and 4, level 11 all of 3 to 6. The seeds 0 to 39 are fixed, so every run
// of the test sees the same draws.
TEST(GameManagerLevel, LayoutKeysFollowTheLevelBands) {
    std::set<int> keysOf2, keysOf11;
    for (int run = 0; run < 40; ++run) {
        engine::Random::Seed(static_cast<uint64_t>(run));
        keysOf2.insert(game::GameDefine::GetBoardLayoutKey(2, 0));
        keysOf11.insert(game::GameDefine::GetBoardLayoutKey(11, 0));
    }
    // Equality of sets checks two things: no key outside the band was drawn, and each key of the
    // band came up at least once in the 40 runs.
    EXPECT_EQ(keysOf2, (std::set<int>{3, 4}));
    EXPECT_EQ(keysOf11, (std::set<int>{3, 4, 5, 6}));
}

// Level 1 has 3 x 3 = 9 platforms, so there are 9 - 1 = 8 bots.
TEST(GameManagerLevel, BotsOnePerPlatformButOneHiddenWithTheBoardAndASkin) {
    FlowWorld scene(SceneOptions{.level = 1, .withBots = true});
    scene.FirstFrame();
    const auto bots = scene.Bots();
    ASSERT_EQ(bots.size(), 8u);
    for (auto* bot : bots) {
        ASSERT_NE(bot, nullptr);
        // Bots are made during preparation but stay hidden until the first deal shows them.
        EXPECT_FALSE(bot->gameObject().activeSelf());
        EXPECT_EQ(bot->transform().parent(), scene.manager->EnemyParent.Get());
        // The 9 matches the number of platforms on this level's board.
        EXPECT_EQ(bot->Count("SetMovePos 9"), 1);
        ASSERT_TRUE(bot->skin);
        EXPECT_EQ(bot->SkinRoleType(), game::RoleType::Enemy);
    }
    EXPECT_FALSE(scene.botTemplate->gameObject().activeSelf());
    // The player wears a fresh copy of the saved skin.
    EXPECT_EQ(scene.player->Count("ReveiveTargt Skin_Good_0"), 1);
    EXPECT_EQ(scene.player->SkinRoleType(), game::RoleType::Player);

    // Preparing again replaces the bots.
    std::vector<engine::Ref<flow_test::StandInCharacter>> before(bots.begin(), bots.end());
    scene.manager->ReadyScene();
    // The frame gives the old bots time to go away before they are checked. The check uses Ref
    // handles, which can be tested after their object is gone, where a raw pointer could not.
    scene.world.Frame(FlowWorld::kFrame);
    for (const auto& bot : before) EXPECT_FALSE(bot) << "old bot still there";
    EXPECT_EQ(scene.Bots().size(), 8u);
    EXPECT_EQ(scene.player->Count("ReveiveTargt Skin_Good_0"), 2);
}

// Test mode fixes the key at 6, so the board has 36 platforms whatever the level. An amount above
// zero is the number of bots, while 0 falls back to one per platform but one: 36 - 1 = 35.
TEST(GameManagerLevel, TestModeForcesKeySixAndItsBotCount) {
    struct Case {
        int testEncmyAmount;
        size_t bots;
    };
    for (const Case c : {Case{1, 1}, Case{4, 4}, Case{0, 35}}) {
        SCOPED_TRACE("testEncmyAmount " + std::to_string(c.testEncmyAmount));
        FlowWorld scene(SceneOptions{.level = 12, .test = true, .testEncmyAmount = c.testEncmyAmount, .withBots = true});
        scene.FirstFrame();
        EXPECT_EQ(scene.manager->boardLayoutTypeKey, 6);
        EXPECT_EQ(scene.manager->currentBoardCtrl->BoardAmountEnsure(), 36);
        EXPECT_EQ(scene.Bots().size(), c.bots);
    }
}

TEST(GameManagerLevel, WithoutCharactersTheLevelHasNoBots) {
    FlowWorld scene;
    scene.FirstFrame();
    EXPECT_TRUE(scene.manager->currentEnemy.empty());
}

// The first end moves the state to RoundOver. A later end finds the level already decided, so the
// player does not dance twice, and only a new preparation brings the state back to Idle.
TEST(GameManagerLevel, TheFirstEndDecidesTheLevel) {
    FlowWorld scene;
    scene.FirstFrame();
    scene.manager->StartGame();
    scene.manager->LevelCompleted();
    EXPECT_EQ(scene.manager->gameState, GameState::RoundOver);
    EXPECT_EQ(scene.player->Count("PlayDanceAnimation"), 1);
    scene.manager->LevelCompleted();  // a second end changes nothing more
    EXPECT_EQ(scene.player->Count("PlayDanceAnimation"), 1);
    // The next preparation is a fresh level.
    scene.manager->ReadyScene();
    EXPECT_EQ(scene.manager->gameState, GameState::Idle);
}

TEST(GameManagerLevel, ClearDataWipesTheStoreWhenTheManagerIsCreated) {
    // The fixture stores both tutorial flags before the scene is made.
    FlowWorld scene(SceneOptions{.guidesAlreadyShown = true, .clearData = true});
    EXPECT_FALSE(engine::Prefs::Instance().HasKey(game::GuideManagerPanle::kGuideRunKey));
    EXPECT_FALSE(engine::Prefs::Instance().HasKey(game::GuideManagerPanle::kGuidePosHintKey));
    // A second store opened on the same folder reads what was saved there, so this shows that the
    // wipe reached the disk and not just the live instance.
    engine::Prefs reread;
    ASSERT_TRUE(reread.Open(scene.folder));
    EXPECT_FALSE(reread.HasKey(game::GuideManagerPanle::kGuideRunKey));
}

}  // namespace
