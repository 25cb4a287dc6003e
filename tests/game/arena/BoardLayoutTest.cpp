// Board layouts measured from the hand-placed pool: positions, growth of the pool, row shift, bad keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArenaFixture.h"
#include "engine/core/Log.h"

namespace {

using arena_test::ActiveCount;
using arena_test::ArenaWorld;
using arena_test::BoardDef;
using engine::Vec3;

// Checks how the board turns the spacing of its pool into square layouts, and how ReadyBoard puts
// platforms on them. Two views are compared: gridLocalPos, the computed positions by key, and
// GetBoard, the platforms in play, whose local positions this helper reads in board order.
// platformsSources is the whole pool, which may be larger than the board and grows when a layout
// needs more. Each test builds its own ArenaWorld, so neither growth nor placement carries over.
std::vector<Vec3> LocalPositions(const game::Board& board) {
    std::vector<Vec3> out;
    for (const auto& p : board.GetBoard()) out.push_back(p->transform().localPosition());
    return out;
}

TEST(BoardLayout, ColumnsCentredOnThePoolAndRowsFromItsFirstRow) {
    // Pool columns at x = -3, -1, 1, 3 (centre 0), rows at z = 4 and 1.5: dx = 2, dz = -2.5.
    ArenaWorld arena;
    const auto& grid = arena.board->gridLocalPos;
    ASSERT_EQ(grid.size(), 4u);
    struct Case {
        int key;
        std::vector<float> columnX;
    };
    // With the centre at 0 and a step of 2, the first column lies at -(key - 1): -3 for key 4, -4
    // for key 5. Odd keys therefore have a column on the centre and even keys straddle it.
    for (const Case& c : {Case{3, {-2, 0, 2}}, Case{4, {-3, -1, 1, 3}}, Case{5, {-4, -2, 0, 2, 4}},
                          Case{6, {-5, -3, -1, 1, 3, 5}}}) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        const std::vector<Vec3>& positions = grid.at(c.key);
        ASSERT_EQ(positions.size(), static_cast<size_t>(c.key * c.key));
        for (int r = 0; r < c.key; ++r) {
            for (int col = 0; col < c.key; ++col) {
                // Positions run row by row: under key 3, row 1 and column 2 make index 5, at x = 2
                // and z = 1.5.
                const Vec3 p = positions[static_cast<size_t>(r * c.key + col)];
                EXPECT_FLOAT_EQ(p.x, c.columnX[static_cast<size_t>(col)]);
                EXPECT_FLOAT_EQ(p.y, 0.5f);
                // Rows are not centred; they run on from the pool's first row, so the last row of
                // key 6 lies at 4 - 12.5 = -8.5.
                EXPECT_FLOAT_EQ(p.z, 4.0f - 2.5f * static_cast<float>(r));
            }
        }
    }
}

TEST(BoardLayout, CreationLeavesThePoolInactive) {
    ArenaWorld arena;
    EXPECT_EQ(ActiveCount(*arena.board), 0);
    // The pool already holds eight platforms, but none counts as part of the board until
    // ReadyBoard places it.
    EXPECT_EQ(arena.board->BoardAmountEnsure(), 0);
    EXPECT_EQ(arena.board->GetTargetPlatform(), nullptr);
}

TEST(BoardLayout, PoolGrowsOnlyWhenALargerLayoutNeedsIt) {
    ArenaWorld arena(BoardDef{.poolSize = 16});
    game::Board& board = *arena.board;

    board.ReadyBoard(6);
    EXPECT_EQ(board.platformsSources.size(), 36u);  // 20 copies of platform 0
    EXPECT_EQ(board.BoardAmountEnsure(), 36);
    EXPECT_EQ(ActiveCount(board), 36);
    for (size_t i = 16; i < 36; ++i) {
        // Layout positions are local, so a copy lands in the right place only under the same
        // parent as platform 0.
        EXPECT_EQ(board.platformsSources[i]->transform().parent(), board.platformsSources[0]->transform().parent());
        EXPECT_TRUE(board.platformsSources[i]->transform().Find("Platform Image")) << i;
    }
    EXPECT_EQ(LocalPositions(board), board.gridLocalPos.at(6));

    board.ReadyBoard(3);
    EXPECT_EQ(board.platformsSources.size(), 36u);
    EXPECT_EQ(ActiveCount(board), 9);
    // A smaller board takes the first platforms of the pool in order; the other 27 are switched
    // off but kept.
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(board.GetBoard()[i], board.platformsSources[i]);
    EXPECT_EQ(36 - ActiveCount(board), 27);

    // The idle platforms are taken up again, so the pool stays at 36.
    board.ReadyBoard(6);
    EXPECT_EQ(board.platformsSources.size(), 36u);
    EXPECT_EQ(ActiveCount(board), 36);
}

TEST(BoardLayout, SameKeyTwiceGivesTheSamePlatformsInTheSamePlaces) {
    ArenaWorld arena;
    // The default pool of 8 has to grow to 16 here, so the second call also shows that the copies
    // are reused and not made anew.
    arena.board->ReadyBoard(4);
    const auto first = arena.board->GetBoard();
    const auto firstPositions = LocalPositions(*arena.board);
    arena.board->ReadyBoard(4);
    EXPECT_EQ(arena.board->GetBoard(), first);
    EXPECT_EQ(LocalPositions(*arena.board), firstPositions);
}

TEST(BoardLayout, OddRowsShiftOnlyWithTheRowEffect) {
    for (const bool effect : {true, false}) {
        SCOPED_TRACE(effect ? "row effect" : "no row effect");
        ArenaWorld arena(BoardDef{.hadRowEffect = effect, .rowEffectValue = 0.5f});
        for (const auto& [key, positions] : arena.board->gridLocalPos) {
            for (int r = 0; r < key; ++r) {
                // A row's shift is the x of its first column against that of row 0. With a value
                // of 0.5, row 1 of key 3 starts at -2.5 instead of -2, while row 2 is back at -2.
                const float shift = positions[static_cast<size_t>(r * key)].x - positions[0].x;
                EXPECT_FLOAT_EQ(shift, effect && r % 2 == 1 ? -0.5f : 0.0f) << "key " << key << " row " << r;
            }
        }
    }
}

TEST(BoardLayout, UnknownKeyIsLoggedAndLeavesTheLayout) {
    ArenaWorld arena;
    arena.board->ReadyBoard(3);
    const auto before = arena.board->GetBoard();
    std::vector<std::string> lines;
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType) {
        lines.push_back(text);
    });
    // Layouts exist for keys 3 to 6 only, so 7 is refused before anything changes and the nine
    // platforms of key 3 stay active.
    arena.board->ReadyBoard(7);
    engine::Log::RemoveHook(hook);
    EXPECT_EQ(lines, std::vector<std::string>{"没有这个key： 7"});
    EXPECT_EQ(arena.board->GetBoard(), before);
    EXPECT_EQ(ActiveCount(*arena.board), 9);
}

TEST(BoardLayout, PlacingFreezesThePlatformLevelAtItsStart) {
    ArenaWorld arena;
    game::Platform& platform = *arena.board->platformsSources[2];
    // Tilted beforehand, so that the level rotation checked below can come only from the placing.
    platform.transform().SetRotation(engine::Quat::Euler(10, 20, 30));
    arena.board->ReadyBoard(3);
    EXPECT_TRUE(platform.gameObject().activeSelf());
    EXPECT_TRUE(platform.m_Rigidbody->isKinematic());
    EXPECT_FALSE(platform.m_Rigidbody->useGravity());
    EXPECT_TRUE(platform.m_Collider->enabled());
    // Index 2 of key 3 is the last column of row 0: (2, 0.5, 4).
    EXPECT_EQ(platform.startLocalPos, arena.board->gridLocalPos.at(3)[2]);
    EXPECT_NEAR(engine::Angle(platform.transform().rotation(), engine::Quat::Identity()), 0.0f, 1e-3f);
    EXPECT_EQ(platform.gameObject().tag(), "Platform");
}

TEST(BoardLayout, ShortPoolIsReportedAndHasNoLayouts) {
    // The fault is logged while ArenaWorld is being built, so the echo is silenced and the hook
    // set before that, not after.
    engine::Log::SetEcho(false);
    std::vector<std::string> errors;
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) errors.push_back(text);
    });
    ArenaWorld arena(BoardDef{.poolSize = 5});
    engine::Log::RemoveHook(hook);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("holds 5 platforms"), std::string::npos);
    EXPECT_TRUE(arena.board->gridLocalPos.empty());
}

}  // namespace
