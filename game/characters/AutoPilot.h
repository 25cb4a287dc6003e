// The built-in player of --autoplay. It plays through the joystick alone: each frame it decides where
// to go from what a person sees (the platforms standing, the pictures on them, the billboard once it
// shows the target, where the bots are) and holds the stick that way, as the gamepad stick would, so
// the game cannot tell it from a person. It roams and bumps bots while the target is hidden, then,
// after a human reaction time, runs to the nearest platform showing the target and stands there.
// Now and then it is distracted by a bot after the reveal and arrives late: it wins most levels, not all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class InputSystem;
}

namespace game {

class Board;
class Enemy;
class GameManager;
class Platform;

class AutoPilot : public engine::Behaviour<AutoPilot> {
public:
    // Seconds between the reveal and the first step toward the target.
    float reactionMin = 0.25f;
    float reactionMax = 1.1f;
    // Chance, per reveal, of chasing a bot for a while before heading for the target.
    float distractChance = 0.12f;
    float distractSeconds = 2.2f;
    // While the target is hidden, bots nearer than this are bumped.
    float bumpRange = 4.5f;
    // Close enough to a goal to let go of the stick.
    float arriveRadius = 0.3f;
    // A goal not reached in this many seconds is given up (a bot that runs away, a blocked path).
    float giveUpSeconds = 4.0f;
    // Seed of the pilot's own choices; the game's shared generator is left to the game.
    uint32_t seed = 20240601u;

    void Awake() override;
    void Update() override;

    static void Fields(engine::FieldList<AutoPilot>& f) {
        f("reactionMin", &AutoPilot::reactionMin);
        f("reactionMax", &AutoPilot::reactionMax);
        f("distractChance", &AutoPilot::distractChance);
        f("distractSeconds", &AutoPilot::distractSeconds);
        f("bumpRange", &AutoPilot::bumpRange);
        f("arriveRadius", &AutoPilot::arriveRadius);
        f("giveUpSeconds", &AutoPilot::giveUpSeconds);
        f("seed", &AutoPilot::seed);
    }

private:
    struct Goal {
        engine::Vec3 point;
        bool stayThere = false;  // a target platform: stand once there
        engine::Ref<Enemy> bot;  // a bot being chased: the goal follows it
        float chosenAt = 0;
    };

    // The direction to hold this frame (zero: let go).
    engine::Vec2 Decide(const GameManager& manager, engine::Vec3 at);
    std::optional<Goal> TargetGoal(const Board& board, const std::string& target, engine::Vec3 at) const;
    std::optional<Goal> BumpGoal(const GameManager& manager, engine::Vec3 at) const;
    std::optional<Goal> RoamGoal(const Board& board, engine::Vec3 at);
    // Whether the straight way from `from` to `to` stays over standing platforms.
    static bool WalkableLine(const Board& board, engine::Vec3 from, engine::Vec3 to);
    static bool OverStandingPlatform(const Board& board, engine::Vec3 point, float margin);
    static bool Standing(const Platform& platform);
    void Hold(engine::Vec2 worldDirection);
    float NextUniform(float a, float b);

    uint32_t state_ = 1;
    std::optional<Goal> goal_;
    // The reveal of the current round, as seen: when, how long until reacting, whether distracted.
    std::string seenTarget_;
    float reactAt_ = 0;
    float distractedUntil_ = 0;
    engine::Vec2 lastHeld_;
};

}  // namespace game
