/*
 * Start hands the joystick controller two handlers, and from then on its reports drive everything
 * here. A move report marks the stick as held, turns and steps the body, and starts the run; the
 * release report undoes the held state.
 */
#include "game/characters/PlayerMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/characters/JoystickController.h"
#include "game/characters/Player.h"
#include "game/screens/GuideManagerPanle.h"

namespace game {

void PlayerMove::Awake() {
    character = GetComponent<Character>();
}

void PlayerMove::Start() {
    // After every wake of the scene, so the joystick controller has stored itself whatever the order.
    if (subscribed_) return;
    if (!JoystickController::instance) {
        engine::Log::Warning(
            "PlayerMove: the scene has no joystick controller; the player cannot be steered");
        return;
    }
    subscribed_ = true;
    // The handlers capture a handle instead of a bare this, so a report arriving after the
    // component is destroyed is skipped.
    const engine::Ref<PlayerMove> self(this);
    JoystickController::instance->AddEvent(
        [self](const std::string& stickName, engine::Vec2 axis) {
            if (self) self->OnJoystickMove(stickName, axis);
        },
        [self](const std::string& stickName) {
            if (self) self->OnJoystickMoveEnd(stickName);
        });
}

void PlayerMove::OnJoystickMove(const std::string& /*stickName*/, engine::Vec2 axis) {
    if (GuideManagerPanle::instance) GuideManagerPanle::instance->ContinueGame();
    engine::Transform* moveObject = character ? character->moveObject() : nullptr;
    if (!moveObject) {
        engine::Log::Info("moveTargetTf ==null ");
        return;
    }
    // Set before the zero-axis check: a stick held at its centre counts as moving, yet neither
    // turns nor shifts the body.
    inMoving = true;
    onMoveInfoEvent.Invoke(true);
    if (axis.x == 0 && axis.y == 0) return;

    const engine::Vec3 p = moveObject->position();
    moveObject->LookAt({p.x - axis.x, p.y, p.z - axis.y});
    // The facing has unit length, so how far the stick is pushed does not change the pace. With
    // axis (0, 1), the body at (2, 0, 3) faces -z; at speed 6 and a 0.02 s frame it steps 0.12, to
    // z 2.88.
    moveObject->SetPosition(p + moveObject->forward() * (speed * engine::Time::deltaTime()));
    if (Player* player = FindPlayer()) player->StartMoving();
}

Player* PlayerMove::FindPlayer() {
    // Looked up again only while there is none: reports come every frame of a hold.
    if (!player_) player_ = GetComponent<Player>();
    return player_.Get();
}

void PlayerMove::OnJoystickMoveEnd(const std::string& stickName) {
    // The name guards the animation only; the held flag and the event are cleared for a stick of
    // any name.
    if (stickName == kStickName) {
        if (Player* player = FindPlayer()) player->StopMoving();
    }
    inMoving = false;
    onMoveInfoEvent.Invoke(false);
}

}  // namespace game
