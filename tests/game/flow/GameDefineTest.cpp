// Level rules: level 1 is always a 3 x 3 board, each band's weights hold exactly at the draw
// boundaries and as frequencies over many seeded levels, and the derived counts follow the board size.
#include "game/flow/GameDefine.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "tests/support/ScriptedDraws.h"

namespace {

using testing_support::ScriptedDraws;
using game::GameDefine;

// The seed changes on each pass, so a board size that came from a draw could hardly stay at 3 for
// all 200 calls.
TEST(GameDefineTest, LevelOneIsAlwaysThreeWithoutDrawing) {
    for (int seed = 0; seed < 50; ++seed) {
        engine::Random::Seed(seed);
        for (int round = 0; round < 4; ++round) EXPECT_EQ(GameDefine::GetBoardLayoutKey(1, round), 3);
    }
    ScriptedDraws draws{99, 99};
    EXPECT_EQ(GameDefine::GetBoardLayoutKey(1, 0), 3);
    EXPECT_EQ(GameDefine::GetBoardLayoutKey(2, 0), 4) << "level 1 must not have used up the draw of 99";
}

// Bands run in steps of five levels and start over after fifteen, so levels 16 and 31 use band 0
// again, 21 band 1, and 26 and 41 band 2. The cases sit mostly on the first and last level of a
// step, where an error of one would pick the wrong band.
TEST(GameDefineTest, DrawBoundariesPickTheBandItems) {
    struct Case {
        int level;
        int draw;
        int expected;
    };
    // Within a band the weights add up in order: with 60, 20, 20, draw 59 still gives 3, 60 gives
    // 4 and 80 gives 5. Draws past 99 are expected to wrap at the total of 100, so 180 counts as
    // 80 and gives 4, and 2147483646 counts as 46 and gives 3.
    const std::vector<Case> cases = {
        // Band 0 (3: 80, 4: 20).
        {2, 0, 3},
        {2, 79, 3},
        {2, 80, 4},
        {2, 99, 4},
        {5, 100, 3},
        {16, 180, 4},
        {31, 2147483646, 3},
        // Band 1 (3: 60, 4: 20, 5: 20).
        {6, 0, 3},
        {6, 59, 3},
        {6, 60, 4},
        {10, 79, 4},
        {21, 80, 5},
        {25, 99, 5},
        // Band 2 (3: 40, 4: 20, 5: 20, 6: 20).
        {11, 39, 3},
        {11, 40, 4},
        {15, 59, 4},
        {26, 60, 5},
        {30, 79, 5},
        {41, 80, 6},
        {45, 99, 6},
    };
    for (const auto& c : cases) {
        ScriptedDraws draws{c.draw};
        EXPECT_EQ(GameDefine::GetBoardLayoutKey(c.level, 7), c.expected)
            << "level " << c.level << ", draw " << c.draw;
    }
}

TEST(GameDefineTest, BandFrequenciesHoldOverManySeededLevels) {
    struct Band {
        int level;
        std::map<int, double> shares;
    };
    const std::vector<Band> bands = {
        {2, {{3, 0.8}, {4, 0.2}}},
        {16, {{3, 0.8}, {4, 0.2}}},
        {7, {{3, 0.6}, {4, 0.2}, {5, 0.2}}},
        {13, {{3, 0.4}, {4, 0.2}, {5, 0.2}, {6, 0.2}}},
        {44, {{3, 0.4}, {4, 0.2}, {5, 0.2}, {6, 0.2}}},
    };
    // A fixed seed makes the sample the same on each run, so the tolerance below cannot fail by
    // chance now and then.
    engine::Random::Seed(1234);
    constexpr int kRolls = 20000;
    for (const auto& band : bands) {
        std::map<int, int> counts;
        for (int i = 0; i < kRolls; ++i) ++counts[GameDefine::GetBoardLayoutKey(band.level, i)];
        // The loop below looks only at expected sizes, so this count is what catches a size the
        // band should not produce.
        ASSERT_EQ(counts.size(), band.shares.size()) << "level " << band.level << " gave an unexpected size";
        for (const auto& [key, share] : band.shares) {
            // With 20000 rolls the standard deviation of a share is at most about 0.0035, so 0.015
            // leaves more than four of them.
            EXPECT_NEAR(counts[key] / double(kRolls), share, 0.015)
                << "level " << band.level << ", size " << key;
        }
    }
    // The generator is shared by the whole process; without this, later tests would go on from the
    // fixed seed.
    engine::Random::SeedFromClock();
}

// Both calls end on size 3. Had the second kept the first one's picker, 3 would already have been
// gone and a second item would have been used.
TEST(GameDefineTest, EachCallRebuildsItsBandPicker) {
    ScriptedDraws draws{0};
    GameDefine::GetBoardLayoutKey(12, 0);
    GameDefine::GetBoardLayoutKey(12, 0);
    // Only one roll since the rebuild: 3 was taken out, the other three items remain in order.
    const auto& picker = GameDefine::randomSetRoundThree;
    EXPECT_EQ(picker.Items(), (game::RandomSet::Entries{{4, 20}, {5, 20}, {6, 20}}));
    EXPECT_EQ(picker.Used(), (game::RandomSet::Entries{{3, 40}}));
    // A rolled item takes its weight along, so the two totals still add up to 100.
    EXPECT_EQ(picker.TotalItemWeight(), 60);
    EXPECT_EQ(picker.TotalUsedWeight(), 40);
}

TEST(GameDefineTest, DerivedCountsFollowTheBoardSize) {
    struct Case {
        int key, bots, pictures;
    };
    const std::vector<Case> cases = {{3, 8, 4}, {4, 15, 5}, {5, 24, 6}, {6, 35, 7}};
    for (const auto& c : cases) {
        // One cell is left for the player: 3 x 3 gives 8 bots, 6 x 6 gives 35.
        EXPECT_EQ(GameDefine::GetEnemyAmount(c.key * c.key), c.bots) << c.key;
        // The picture count is the side length plus one, whatever the round.
        for (int round : {0, 1, 9}) EXPECT_EQ(GameDefine::GetShowBoardImageAmount(round, c.key), c.pictures);
    }
    EXPECT_EQ(GameDefine::GetLevelCompleteReward(), 90);
    EXPECT_EQ(GameDefine::fallCheckTag, "FallCheckTag");
    EXPECT_EQ(GameDefine::PlatformTag, "Platform");
}

}  // namespace
