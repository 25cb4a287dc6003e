// Keeps a marker (its own object: a ring on the floor and an arrow over the head) with the player, so a
// new player finds themselves at a glance in any crowd and on any theme's floor. It follows the body
// the joystick moves, in the late step, after that body has moved for the frame.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "game/characters/Player.h"

namespace game {

class PlayerMarker : public engine::Behaviour<PlayerMarker> {
public:
    engine::Ref<Player> player;
    // Height of the marker's origin above the body's origin (the feet).
    float lift = 0.04f;

    void LateUpdate() override;

    static void Fields(engine::FieldList<PlayerMarker>& f) {
        f("player", &PlayerMarker::player);
        f("lift", &PlayerMarker::lift);
    }
};

}  // namespace game
