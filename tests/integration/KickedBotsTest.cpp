// Kicked bots in the real game, headless, with the built-in player: over thirty seeded levels a bot
// gets up only standing on a platform of the board, never in the air or in the water, and a bot kicked
// off the board stays a limp ragdoll all the way into the water. Watched on the bodies every frame and
// held against the got_up lines of the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "LevelFlowFixture.h"
#include "game/arena/Board.h"
#include "game/characters/AutoPilot.h"
#include "game/characters/Enemy.h"

namespace integration {
namespace {

using nlohmann::json;

constexpr int kKickedLayer = 8, kRoleLayer = 6;
// A body standing on a platform is within this of its top (a platform that has just risen under a body
// takes it up a frame or two late).
constexpr float kStandingTolerance = 0.1f;
// A ragdoll this far under the platforms' top is past the board, on its way into the water.
constexpr float kUnderTheBoard = 1.0f;

struct PlatformTop {
    engine::Vec3 centre;
    float halfX = 0, halfZ = 0, top = 0;
    bool standing = false;
};

std::vector<PlatformTop> Tops(const game::Board& board) {
    std::vector<PlatformTop> tops;
    for (const engine::Ref<game::Platform>& platform : board.GetBoard()) {
        if (!platform || !platform->m_Collider || !platform->gameObject().activeInHierarchy()) continue;
        const engine::Transform& place = platform->transform();
        const engine::Vec3 half = platform->m_Collider->Shape(place.lossyScale()).halfExtents;
        tops.push_back({place.position(), half.x, half.z, place.position().y + half.y,
                        platform->m_Rigidbody && platform->m_Rigidbody->isKinematic()});
    }
    return tops;
}

// The top of the board: that of its platforms standing in place.
float BoardTop(const std::vector<PlatformTop>& tops) {
    float top = -1e9f;
    for (const PlatformTop& t : tops)
        if (t.standing) top = std::max(top, t.top);
    return top;
}

// Whether feet stand on the board: over a platform, and not below the board's top.
bool OnTheBoard(const std::vector<PlatformTop>& tops, engine::Vec3 feet) {
    for (const PlatformTop& t : tops)
        if (std::abs(feet.x - t.centre.x) <= t.halfX && std::abs(feet.z - t.centre.z) <= t.halfZ &&
            feet.y >= BoardTop(tops) - kStandingTolerance)
            return true;
    return false;
}

struct Watched {
    engine::Ref<game::Enemy> bot;
    int layer = kRoleLayer;
    bool reported = false;
};

struct Tally {
    int gotUp = 0, keptLimp = 0, levels = 0;
};

void PlayTenLevels(uint64_t seed, Tally& tally) {
    HeadlessGame game(RunOptions{.seed = seed, .characters = true, .levels = 10});
    game.app().world().CreateObject("AutoPilot").AddComponent<game::AutoPilot>();
    std::map<const game::Enemy*, Watched> watched;
    std::vector<json> gotUps;  // the body at each get-up seen, in order

    for (int frame = 0; frame < 10 * 240 * 60 && !game.session().Finished(); ++frame) {
        game.Frame();
        const game::GameManager& manager = game.manager();
        if (!manager.currentBoardCtrl) continue;
        for (const auto& entry : manager.currentEnemy)
            if (auto* bot = dynamic_cast<game::Enemy*>(entry.Get())) watched.try_emplace(bot, Watched{engine::Ref<game::Enemy>(*bot)});
        const std::vector<PlatformTop> tops = Tops(*manager.currentBoardCtrl);
        const float boardTop = BoardTop(tops);
        for (auto it = watched.begin(); it != watched.end();) {
            Watched& w = it->second;
            if (!w.bot || !w.bot->skin || !w.bot->skin->getRigidbody()) {
                it = watched.erase(it);
                continue;
            }
            const game::Enemy& bot = *w.bot;
            const int layer = bot.skin->getRigidbody()->gameObject().layer();
            const engine::ActiveRagdoll* puppet = bot.skin->puppet.Get();
            if (w.layer == kKickedLayer && layer == kRoleLayer) {
                // Up again this frame: standing on a platform of the board.
                const engine::Vec3 feet = bot.rigidbodyTarget().position();
                std::string near;
                for (const PlatformTop& t : tops)
                    if (std::abs(feet.x - t.centre.x) <= t.halfX && std::abs(feet.z - t.centre.z) <= t.halfZ)
                        near += " over a platform with top " + std::to_string(t.top) + (t.standing ? " standing" : " released");
                EXPECT_TRUE(OnTheBoard(tops, feet)) << "seed " << seed << ": a bot got up at " << feet.x << ", "
                                                   << feet.y << ", " << feet.z << " (t " << engine::Time::time() << ")" << near;
                gotUps.push_back({{"x", feet.x}, {"y", feet.y}, {"z", feet.z}});
                ++tally.gotUp;
            }
            if (layer == kKickedLayer && puppet && bot.skin->PuppetAwake() && puppet->rootBody() &&
                puppet->rootBody()->position().y < boardTop - kUnderTheBoard) {
                // Kicked and under the board: limp, and neither getting up nor running.
                EXPECT_EQ(puppet->pinWeight, 0.0f) << "seed " << seed << ": a bot gets up in the water";
                EXPECT_FALSE(bot.IsRunning) << "seed " << seed << ": a bot runs in the water";
                if (bot.inFalling && !w.reported) {
                    w.reported = true;
                    ++tally.keptLimp;
                }
            }
            w.layer = layer;
            ++it;
        }
    }
    ASSERT_TRUE(game.session().Finished()) << "seed " << seed;
    tally.levels += game.session().LevelsEnded();

    // The trace says the same, with the body's place.
    const std::vector<json> traced = game.Events("got_up");
    ASSERT_EQ(traced.size(), gotUps.size()) << "seed " << seed;
    for (size_t i = 0; i < traced.size(); ++i)
        for (const char* axis : {"x", "y", "z"})
            EXPECT_NEAR(traced[i][axis].get<double>(), gotUps[i][axis].get<double>(), 1e-3) << axis;
    for (const json& kick : game.Events("kick"))
        EXPECT_TRUE(kick.contains("x") && kick.contains("y") && kick.contains("z")) << kick.dump();
}

TEST(KickedBots, GetUpOnlyOnTheBoardAndFallIntoTheWaterLimp) {
    Tally tally;
    for (const uint64_t seed : {3u, 17u, 29u}) PlayTenLevels(seed, tally);
    EXPECT_EQ(tally.levels, 30);
    // Both kinds happened, so the checks above were put to work.
    EXPECT_GT(tally.gotUp, 0) << "kicked off " << tally.keptLimp;
    EXPECT_GT(tally.keptLimp, 10) << "got up " << tally.gotUp;
}

}  // namespace
}  // namespace integration
