// The scene's one on-screen joystick, as the game switches it: on while a level is played, off while a
// level is prepared, ended or the shop is open. Switching it off also centres the stick, so a thumb
// held across the switch leaves no hold behind (the stick reports the release). Move handlers join
// through AddEvent and receive the stick's name and its axis in [-1, 1]^2 once per frame while held.
#pragma once

#include <functional>
#include <string>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/VirtualJoystick.h"

namespace game {

class JoystickController : public engine::Behaviour<JoystickController> {
public:
    using MoveHandler = std::function<void(const std::string& stickName, engine::Vec2 axis)>;
    using MoveEndHandler = std::function<void(const std::string& stickName)>;

    static inline engine::Ref<JoystickController> instance;

    // The object of the touch area (the joystick's canvas) and the stick on it.
    engine::Ref<engine::GameObject> m_TouchObject;
    engine::Ref<engine::VirtualJoystick> m_Joystick;

    void Awake() override;

    // Shows and enables, or hides and disables, the whole joystick.
    void SetJoystickStates(bool info);
    // Shows or hides only the touch area and the stick.
    void SetEnableMoment(bool status);
    // Centres the stick (a hold going on ends with a release report).
    void ResetET();
    // Handlers of move and move-end reports; they stay for the life of the stick.
    void AddEvent(MoveHandler onMove, MoveEndHandler onMoveEnd);

    static void Fields(engine::FieldList<JoystickController>& f) {
        f("m_TouchObject", &JoystickController::m_TouchObject);
        f("m_Joystick", &JoystickController::m_Joystick);
    }
};

}  // namespace game
