// The input subsystem: turns SDL events (fed by the app loop) and synthetic events (tests, the
// autoplayer) into per-frame state in the input phase: pointers routed to handlers in priority order,
// keys held and pressed this frame, the gamepad's stick, and a steering axis from arrows/WASD and the
// stick. Every event fed in is applied at the next input phase, in arrival order.
// (Named InputSystem because a class cannot have a member called like itself: Subsystem::Input.)
#pragma once

#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class InputSystem final : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The most recently made input system, or nullptr: components reach input through it.
    static InputSystem* Current();

    // Window size in the units of mouse events (SDL window coordinates); touch positions are scaled to
    // it and y is flipped with it. Window resize events update it on their own.
    void SetScreenSize(int width, int height);
    // The picture covers only `view` of a window `windowWidth` × `windowHeight` (bars around it):
    // pointer positions are then measured from the view's corner and the screen is the view.
    void SetView(int x, int y, int width, int height, int windowWidth, int windowHeight);
    Vec2 screenSize() const { return screen_; }

    void HandleEvent(const SDL_Event& event);

    // Synthetic input, queued like real events; positions in screen pixels, y up.
    void InjectPointerDown(int id, Vec2 position);
    void InjectPointerMove(int id, Vec2 position);
    void InjectPointerUp(int id, Vec2 position);
    void InjectKey(Key key, bool down);
    void InjectGamepadStick(Vec2 value) { gamepad_.SetSyntheticStick(value); }

    // Each pointer-down is offered to the handlers in ascending order until one takes it.
    void AddPointerHandler(PointerHandler& handler, int order = 0);
    void RemovePointerHandler(PointerHandler& handler);

    // Keys: held now, went down this frame, went up this frame.
    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyDown(Key key) const { return keys_[Index(key)].downFrame == frame_; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].upFrame == frame_; }

    // Arrows/WASD as an axis (x right, y up, length at most 1).
    Vec2 KeyAxis() const;
    Vec2 GamepadStick() const { return gamepad_.Stick(); }
    // The keys when any steering key is held, otherwise the gamepad's stick.
    Vec2 MoveAxis() const;

    // Pointers touching now (the mouse while its left button is down), with their last position.
    const std::map<int, Vec2>& pointers() const { return pointers_; }

    // Haptic pulse on the gamepad; a no-op answering false without a device.
    bool Rumble(float low, float high, int milliseconds) { return gamepad_.Rumble(low, high, milliseconds); }
    Gamepad& gamepad() { return gamepad_; }

    // Cancels every pointer and releases every key (focus lost), at the next input phase.
    void ReleaseAll();

    // Frame phase.
    void Input() override;

private:
    struct KeyState {
        bool held = false;
        int64_t downFrame = -1, upFrame = -1;
    };
    enum class Kind { Pointer, Key, ReleaseAll };
    struct Queued {
        Kind kind;
        PointerEvent pointer;
        Key key;
        bool down;
    };
    struct HandlerEntry {
        PointerHandler* handler;
        int order;
    };

    static int Index(Key key) { return static_cast<int>(key); }
    void QueuePointer(int id, PointerPhase phase, Vec2 position, PointerSource source);
    void ApplyPointer(const PointerEvent& event);
    void ApplyKey(Key key, bool down);
    void ApplyReleaseAll();
    int FingerId(int64_t finger, bool create);
    Vec2 FromWindow(float x, float y) const { return {x - viewOrigin_.x, window_.y - y - viewOrigin_.y}; }

    Vec2 screen_{1080, 1920};
    Vec2 window_{1080, 1920};
    Vec2 viewOrigin_;
    std::vector<Queued> queue_;
    std::vector<HandlerEntry> handlers_;
    // Pointer id to the handler that took it at its down step (null: nobody took it).
    std::map<int, PointerHandler*> captured_;
    std::map<int, Vec2> pointers_;
    std::map<int64_t, int> fingers_;  // SDL finger ids to our small pointer ids
    std::array<KeyState, kKeyTableSize> keys_{};
    int64_t frame_ = 0;
    Gamepad gamepad_;
};

}  // namespace engine
