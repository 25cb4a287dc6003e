/*
 * Switches the joystick and its touch area on or off together and passes move handlers on to the
 * stick, testing each reference before use.
 */
#include "game/characters/JoystickController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void JoystickController::Awake() {
    instance = this;
}

void JoystickController::SetJoystickStates(bool info) {
    gameObject().SetActive(info);
    if (m_Joystick) {
        m_Joystick->Reset();
        m_Joystick->SetEnabled(info);
    }
    SetEnableMoment(info);
}

void JoystickController::SetEnableMoment(bool status) {
    if (m_TouchObject) m_TouchObject->SetActive(status);
    if (m_Joystick) m_Joystick->gameObject().SetActive(status);
}

void JoystickController::ResetET() {
    if (m_Joystick) m_Joystick->Reset();
}

// Without a stick the handlers are dropped after the warning, not kept for one set later, so
// m_Joystick has to be in place first.
void JoystickController::AddEvent(MoveHandler onMove, MoveEndHandler onMoveEnd) {
    if (!m_Joystick) {
        engine::Log::Warning("JoystickController: no joystick to listen to");
        return;
    }
    m_Joystick->onMove.AddListener(std::move(onMove));
    m_Joystick->onMoveEnd.AddListener(std::move(onMoveEnd));
}

}  // namespace game
