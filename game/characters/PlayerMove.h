// Turns the joystick's reports into the player's motion: while the stick is held, the player's body
// faces the world direction (-axis.x, 0, -axis.y) and moves along its facing by speed x frame time
// (a direct change of position, one step per report), and the run animation starts. Every report also
// tells listeners whether the stick is held, which switches the body's layer (see Player).
#pragma once

#include <string>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Event.h"
#include "game/characters/Character.h"

namespace game {

class Player;

class PlayerMove : public engine::Behaviour<PlayerMove> {
public:
    // The name of the stick whose release stops the run.
    static constexpr const char* kStickName = "PlayerMove";

    // The character on the same object, found at wake.
    engine::Ref<Character> character;
    // Run speed, world units per second.
    float speed = 6;
    // The joystick is held.
    bool inMoving = false;
    // Raised with true at every move report and with false at the release.
    engine::Event<bool> onMoveInfoEvent;

    void Awake() override;
    void Start() override;

    void ChangeSpeed(float newSpeed) { speed = newSpeed; }
    bool InMoving() const { return inMoving; }

    void OnJoystickMove(const std::string& stickName, engine::Vec2 axis);
    void OnJoystickMoveEnd(const std::string& stickName);

    static void Fields(engine::FieldList<PlayerMove>& f) { f("speed", &PlayerMove::speed); }

private:
    Player* FindPlayer();

    bool subscribed_ = false;
    engine::Ref<Player> player_;
};

}  // namespace game
