// The built-in player knows only what a person sees: while the billboard hides the target it roams and
// never settles on a target platform, and after the reveal it settles on one only once its reaction
// time has passed (and then does, most rounds). Watched on the real game, headless, level 1.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFlowFixture.h"
#include "game/arena/Billboard.h"
#include "game/arena/Board.h"
#include "game/characters/AutoPilot.h"

namespace integration {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Watches the player each frame: how long it has stood still on a platform that carries the target.
class TargetWatch {
public:
    explicit TargetWatch(HeadlessGame& game) : game_(game) {}

    void Frame() {
        game_.Frame();
        const game::GameManager& manager = game_.manager();
        const engine::Transform* body = manager.playerController ? manager.playerController->MoveObject() : nullptr;
        if (!body || !manager.currentBoardCtrl) return;
        const engine::Vec3 at = body->position();
        const bool still = engine::Distance(at, last_) < 1e-4f;
        last_ = at;
        stillOnTarget_ = still && OnATarget(*manager.currentBoardCtrl, at) ? stillOnTarget_ + kFrame : 0;
    }
    float stillOnTarget() const { return stillOnTarget_; }
    bool Revealed() const {
        const game::Billboard* billboard = game_.manager().currentBillboardCtrl.Get();
        return billboard && billboard->m_Image && billboard->m_Image->gameObject().activeInHierarchy() &&
               billboard->m_Image->enabled() && billboard->m_Image->HasSprite();
    }
    bool OnATarget() const {
        const engine::Transform* body = game_.manager().playerController->MoveObject();
        return body && OnATarget(*game_.manager().currentBoardCtrl, body->position());
    }

private:
    static bool OnATarget(const game::Board& board, engine::Vec3 at) {
        for (const engine::Ref<game::Platform>& platform : board.GetBoard()) {
            if (!platform || !platform->IsTarget) continue;
            const engine::Vec3 centre = platform->transform().position();
            if (std::abs(at.x - centre.x) < 1.0f && std::abs(at.z - centre.z) < 1.0f) return true;
        }
        return false;
    }

    HeadlessGame& game_;
    engine::Vec3 last_;
    float stillOnTarget_ = 0;
};

TEST(AutoPilotSight, WhileTheBillboardHidesTheTargetItNeverSettlesOnATargetPlatform) {
    HeadlessGame game(RunOptions{.seed = 7, .characters = true, .level = 1});
    game.manager().test = true;  // the run phase outlasts the test: the target is never shown
    game.app().world().CreateObject("AutoPilot").AddComponent<game::AutoPilot>();
    TargetWatch watch(game);
    float longest = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        watch.Frame();
        longest = std::max(longest, watch.stillOnTarget());
        ASSERT_FALSE(watch.Revealed());
    }
    ASSERT_FALSE(game.Events("pictures_dealt").empty()) << "targets were dealt, hidden";
    EXPECT_LT(longest, 1.0f) << "it settled on a target it cannot have seen";
}

TEST(AutoPilotSight, AfterTheRevealItSettlesOnATargetOnlyOnceItsReactionTimeHasPassed) {
    HeadlessGame game(RunOptions{.seed = 7, .characters = true, .level = 1});
    game::AutoPilot& pilot = game.app().world().CreateObject("AutoPilot").AddComponent<game::AutoPilot>();
    pilot.reactionMin = pilot.reactionMax = 2.0f;
    pilot.distractChance = 0;
    TargetWatch watch(game);
    int reveals = 0, onTargetAtTheFall = 0;
    float sinceReveal = -1;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        watch.Frame();
        if (!watch.Revealed()) {
            sinceReveal = -1;
            continue;
        }
        if (sinceReveal < 0) {
            sinceReveal = 0;
            ++reveals;
        }
        sinceReveal += kFrame;
        if (sinceReveal < 2.0f) {
            EXPECT_LT(watch.stillOnTarget(), 0.5f) << "settled " << sinceReveal << " s after the reveal";
        }
        // The countdown ends 4 s after the reveal.
        if (std::abs(sinceReveal - 3.9f) < kFrame / 2) onTargetAtTheFall += watch.OnATarget();
    }
    ASSERT_GE(reveals, 5);
    EXPECT_GE(onTargetAtTheFall * 10, reveals * 7) << onTargetAtTheFall << " of " << reveals;
}

}  // namespace
}  // namespace integration
