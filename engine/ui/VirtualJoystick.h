// The on-screen thumb stick. Its element's rect is the area where a thumb may start it (the lower part
// of the screen); in dynamic mode the stick appears where the thumb goes down, otherwise it sits at its
// rest point. While held it reports onMove(name, axis) once every frame, the axis in [-1, 1]² (x right,
// y up, length at most 1, zero inside the dead zone); a release reports onMoveEnd(name) once. Arrows,
// WASD and a gamepad stick feed the same reports while no thumb holds it. Widgets drawn above the area
// get their taps first, because the UI hit-tests from the top. A disable or reset during a hold ends
// it with onMoveEnd, so listeners never keep a hold that will not end.
#pragma once

#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPointerTarget.h"

namespace engine {

class VirtualJoystick final : public Behaviour<VirtualJoystick, Graphic>, public UiPointerTarget {
public:
    std::string stickName = "PlayerMove";
    // Travel of the knob from the centre, in canvas units.
    float radius = 130;
    // Axis lengths below this fraction read zero.
    float deadZone = 0.08f;
    bool dynamic = true;
    // Where the idle stick sits, as a fraction of the area (and where a fixed stick is).
    Vec2 restPoint{0.5f, 0.3f};
    // The highest the stick is drawn, as a fraction of the area's height: a thumb that lands above it
    // steers from where it landed, with the stick drawn at this height, off what the area shows above.
    float highestCentre = 1.0f;
    bool showWhenIdle = true;
    bool keysAndGamepad = true;
    // Pictures of the sprite library; empty draws procedural circles.
    std::string baseSprite;
    std::string knobSprite;
    Color knobColor = Color::White();

    Event<std::string, Vec2> onMove;
    Event<std::string> onMoveEnd;

    VirtualJoystick() { color = Color{0.08f, 0.1f, 0.16f, 0.45f}; }

    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    // Centres the stick and ends a hold (with onMoveEnd when one was going on).
    void Reset();

    bool held() const { return pointer_ >= 0 || keysHeld_; }
    Vec2 axis() const { return axis_; }

    void Update() override;
    void OnDisable() override;

    void OnUiPointerDown(const UiPointer& pointer) override;
    void OnUiPointerDrag(const UiPointer& pointer) override;
    void OnUiPointerUp(const UiPointer& pointer, bool releasedOver) override;

    void Populate(UiMesh& mesh, const UiRect& rect) const override;

    // The axis for a knob offset in canvas units.
    Vec2 AxisFor(Vec2 offset) const;

private:
    Vec2 ToLocal(Vec2 screen) const;
    Vec2 RestCentre() const;

    int pointer_ = -1;
    bool keysHeld_ = false;
    Vec2 centre_;  // local units; where the stick is drawn (keys hold it at the rest point)
    Vec2 origin_;  // local units; where the thumb's offsets are measured from
    Vec2 knob_;    // local offset of the knob from the origin
    Vec2 axis_;
};

}  // namespace engine
