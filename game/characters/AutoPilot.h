// The built-in player of --autoplay. It plays through the joystick alone: a few times a second it looks
// at what a person sees (the platforms standing, the pictures on them, the billboard once it shows the
// target, where the bots are and whether they stand) and decides where to go; every frame it holds the stick toward that goal,
// as the gamepad stick would, so the game cannot tell it from a person. It roams from platform to platform
// while the target is hidden, bumps the bots it meets on its way, and after a human reaction time runs to the
// nearest platform showing the target and stands there. Now and then it looks away at the reveal and reacts
// too late: it wins most levels, not all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Board;
class GameManager;
class Platform;

class AutoPilot : public engine::Behaviour<AutoPilot> {
public:
    // Seconds between two looks at the scene; between looks the pilot steers toward what it last saw.
    float lookSeconds = 0.1f;
    // Seconds between the reveal and the first step toward the target, when paying attention.
    float reactionMin = 0.3f;
    float reactionMax = 1.0f;
    // Chance, per reveal, of looking away, and the reaction time then.
    float distractChance = 0.12f;
    float distractedReactionMin = 3.6f;
    float distractedReactionMax = 5.0f;
    // A bot this near and roughly ahead is bumped on the way.
    float bumpRange = 1.8f;
    float bumpAngle = 50.0f;
    // Close enough to a goal to let go of the stick.
    float arriveRadius = 0.3f;
    // A roaming goal not reached in this many seconds is given up.
    float giveUpSeconds = 4.0f;
    // Seed of the pilot's own choices; the game's shared generator is left to the game.
    uint32_t seed = 20240601u;

    void Awake() override;
    void Update() override;

    static void Fields(engine::FieldList<AutoPilot>& f) {
        f("lookSeconds", &AutoPilot::lookSeconds);
        f("reactionMin", &AutoPilot::reactionMin);
        f("reactionMax", &AutoPilot::reactionMax);
        f("distractChance", &AutoPilot::distractChance);
        f("distractedReactionMin", &AutoPilot::distractedReactionMin);
        f("distractedReactionMax", &AutoPilot::distractedReactionMax);
        f("bumpRange", &AutoPilot::bumpRange);
        f("bumpAngle", &AutoPilot::bumpAngle);
        f("arriveRadius", &AutoPilot::arriveRadius);
        f("giveUpSeconds", &AutoPilot::giveUpSeconds);
        f("seed", &AutoPilot::seed);
    }

private:
    struct Goal {
        engine::Vec3 point;
        bool stayThere = false;  // a target platform: stand once there
        float chosenAt = 0;
    };

    // The top of a standing platform as last seen: its centre, its two flat axes and half sizes.
    struct Footing {
        engine::Vec3 centre, axisX, axisZ;
        float halfX = 0, halfZ = 0;
    };

    // Takes in the scene and chooses the goal and the bot to bump.
    void Look(const GameManager& manager, engine::Vec3 at);
    // The direction to hold this frame toward the chosen goal (zero: let go).
    engine::Vec2 Steer(engine::Vec3 at) const;
    void SeeFooting(const Board& board);
    // Whether a point lies over a standing platform, at least `margin` inside its edge (a negative margin
    // reaches past the edge, across the narrow gaps between neighbours).
    bool OverFooting(engine::Vec3 point, float margin) const;
    // Whether the straight way from `from` to `to` stays over standing platforms, its end well inside one.
    bool WalkableLine(engine::Vec3 from, engine::Vec3 to) const;
    std::optional<Goal> TargetGoal(const Board& board, const std::string& target, engine::Vec3 at) const;
    std::optional<Goal> RoamGoal(const Board& board, engine::Vec3 at);
    // The body of a bot worth bumping on the way along `heading`, if any.
    engine::Ref<engine::Transform> BotOnTheWay(const GameManager& manager, engine::Vec3 at,
                                               engine::Vec3 heading) const;
    void Hold(engine::Vec2 worldDirection);
    float NextUniform(float a, float b);

    uint32_t state_ = 1;
    float nextLookAt_ = 0;
    std::vector<Footing> footing_;
    std::optional<Goal> goal_;
    engine::Ref<engine::Transform> bumping_;
    // The reveal of the current round as seen, and when the pilot reacts to it.
    std::string seenTarget_;
    float reactAt_ = 0;
    engine::Vec2 lastHeld_;
};

}  // namespace game
