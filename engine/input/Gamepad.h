// The first connected game controller: its left stick and d-pad as one steering axis, and rumble for
// haptic pulses. Without a device every query answers neutral and rumble does nothing, so the game
// never has to ask whether a pad is there.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include "engine/core/Math.h"

namespace engine {

class Gamepad {
public:
    // Radial dead zone of the stick, as a fraction of its travel; inside it the stick reads zero.
    static constexpr float kDeadZone = 0.2f;

    Gamepad() = default;
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Controller device, axis and button events; true when the event was a controller's.
    bool HandleEvent(const SDL_Event& event);

    bool connected() const { return controller_ != nullptr; }
    // Left stick (or the d-pad when the stick rests): x right, y up, length at most 1.
    Vec2 Stick() const;
    // Tests and replays: a stick value as if a pad had reported it (length clamped to 1).
    void SetSyntheticStick(Vec2 value) { synthetic_ = value; }

    // Strengths in [0, 1] for the low- and high-frequency motors; false without a device or support.
    bool Rumble(float low, float high, int milliseconds);

    // Maps a raw stick position (each axis in [-1, 1]) through the radial dead zone, rescaled so the
    // output starts at zero at the zone's edge and reaches 1 at full travel.
    static Vec2 ApplyDeadZone(Vec2 raw);

private:
    void Open(int deviceIndex);
    void Close();

    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID instance_ = -1;
    Vec2 raw_;             // last reported stick, y up
    Vec2 dpad_;            // -1, 0 or 1 on each axis
    Vec2 synthetic_;
};

}  // namespace engine
