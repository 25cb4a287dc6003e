/*
 * Keeps the state of one SDL controller and turns it into a steering vector when asked. Device
 * events open and close the controller, axis and button events overwrite the stored stick and
 * d-pad values, and Stick() picks among those values on each call. Rumble goes straight to the
 * open device.
 */
#include "engine/input/Gamepad.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Sint16 runs from -32768 to 32767, so each side is divided by its own extent and both ends land
// exactly on -1 and 1.
float AxisValue(Sint16 v) { return v < 0 ? v / 32768.0f : v / 32767.0f; }
Vec2 ClampLength(Vec2 v) {
    const float l = v.Length();
    return l > 1.0f ? v / l : v;
}
}  // namespace

Gamepad::~Gamepad() { Close(); }

void Gamepad::Open(int deviceIndex) {
    // While one controller is open, further ones are ignored.
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (!controller_) {
        Log::Warning(std::string("Gamepad: cannot open controller: ") + SDL_GetError());
        return;
    }
    // The added event carries a device index, but later events carry the instance id, so that is
    // what they are matched against.
    instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    const char* name = SDL_GameControllerName(controller_);
    Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void Gamepad::Close() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    instance_ = -1;
    // Without this reset, a stick held while unplugging would go on steering.
    raw_ = dpad_ = {};
}

bool Gamepad::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (event.cdevice.which == instance_) Close();
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.which != instance_) return true;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) raw_.x = AxisValue(event.caxis.value);
            // SDL's y axis grows downward.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) raw_.y = -AxisValue(event.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (event.cbutton.which != instance_) return true;
            const float v = event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: dpad_.x = -v; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpad_.x = v; break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: dpad_.y = v; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: dpad_.y = -v; break;
                default: break;
            }
            return true;
        }
        default:
            return false;
    }
}

Vec2 Gamepad::ApplyDeadZone(Vec2 raw) {
    const Vec2 v = ClampLength(raw);
    const float l = v.Length();
    if (l <= kDeadZone) return {};
    // A raw length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5; the division by l keeps only the
    // direction.
    return v * ((l - kDeadZone) / (1.0f - kDeadZone) / l);
}

Vec2 Gamepad::Stick() const {
    if (synthetic_.Length() > 0.0f) return ClampLength(synthetic_);
    const Vec2 stick = ApplyDeadZone(raw_);
    if (stick.Length() > 0.0f) return stick;
    return ClampLength(dpad_);
}

bool Gamepad::Rumble(float low, float high, int milliseconds) {
    // A negative duration would turn into a huge one in the unsigned cast below.
    if (!controller_ || milliseconds <= 0) return false;
    const auto strength = [](float s) { return static_cast<Uint16>(Clamp01(s) * 65535.0f); };
    return SDL_GameControllerRumble(controller_, strength(low), strength(high), static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace engine
