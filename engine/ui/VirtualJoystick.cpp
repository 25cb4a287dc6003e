/*
 * Turns a thumb, or the keys and gamepad when no thumb is down, into a stick direction of at most
 * length 1 for a thumb. Pointer events set the knob and axis in local units, Update reports the
 * axis while the stick is held, and Reset is the single place where a hold ends and onMoveEnd
 * fires.
 */
#include "engine/ui/VirtualJoystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// With radius 100, an offset of (150, 0) is clamped to (1, 0). The dead zone cuts off without
// rescaling: at deadZone 0.2, an offset of 30 gives 0.3 and one of 10 gives zero.
Vec2 VirtualJoystick::AxisFor(Vec2 offset) const {
    if (radius <= 0) return {};
    Vec2 a = offset / radius;
    const float l = a.Length();
    if (l > 1) a = a / l;
    return l < deadZone ? Vec2{} : a;
}

Vec2 VirtualJoystick::ToLocal(Vec2 screen) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    const UiAffine m = rt->LocalToScreen();
    return m.Invertible() ? m.Inverse(screen) : Vec2{};
}

Vec2 VirtualJoystick::RestCentre() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    const UiRect r = rt->rect();
    return {r.x + r.width * restPoint.x, r.y + r.height * restPoint.y};
}

void VirtualJoystick::Reset() {
    // Read before the fields below are cleared, so that resetting an idle stick sends no end
    // event.
    const bool wasHeld = held();
    pointer_ = -1;
    keysHeld_ = false;
    knob_ = axis_ = {};
    centre_ = origin_ = RestCentre();
    if (wasHeld) onMoveEnd.Invoke(stickName);
}

void VirtualJoystick::OnDisable() { Reset(); }

void VirtualJoystick::OnUiPointerDown(const UiPointer& pointer) {
    if (pointer_ >= 0) return;  // a second thumb in the area does not take over
    keysHeld_ = false;  // a thumb takes over a keys' hold without an end in between
    pointer_ = pointer.id;
    const Vec2 at = ToLocal(pointer.screen);
    origin_ = dynamic ? at : RestCentre();
    centre_ = origin_;
    if (dynamic) {
        if (const RectTransform* rt = rectTransform()) {
            const UiRect r = rt->rect();
            // Limits just the drawn centre. Drags are measured from origin_, the touch itself, so
            // the shift adds no tilt: in a rect 400 high starting at 0 with highestCentre 0.5, a
            // touch at 300 draws the stick at 200.
            centre_.y = std::min(centre_.y, r.y + r.height * highestCentre);
        }
    }
    // A fixed stick tilts at once when touched off its centre; a dynamic one starts neutral under
    // the thumb.
    knob_ = dynamic ? Vec2{} : at - origin_;
    axis_ = AxisFor(knob_);
}

void VirtualJoystick::OnUiPointerDrag(const UiPointer& pointer) {
    if (pointer.id != pointer_) return;
    knob_ = ToLocal(pointer.screen) - origin_;
    const float l = knob_.Length();
    // Keeps the knob on the ring while the thumb goes further: at radius 100, a pull of 150 is
    // scaled back to 100.
    if (l > radius && l > 0) knob_ = knob_ * (radius / l);
    axis_ = AxisFor(knob_);
}

void VirtualJoystick::OnUiPointerUp(const UiPointer& pointer, bool) {
    if (pointer.id != pointer_) return;
    Reset();
}

void VirtualJoystick::Update() {
    // Keys are read just while no thumb holds the stick. Their axis is used as it comes, without
    // the dead zone.
    if (pointer_ < 0) {
        const InputSystem* input = keysAndGamepad ? InputSystem::Current() : nullptr;
        const Vec2 keys = input ? input->MoveAxis() : Vec2{};
        if (keys.Length() > 0) {
            keysHeld_ = true;
            knob_ = keys * radius;
            axis_ = keys;
        } else if (keysHeld_) {
            // The first update without key input ends the hold once; returning skips a last onMove
            // after the end event.
            Reset();
            return;
        }
    }
    if (held()) onMove.Invoke(stickName, axis_);
}

void VirtualJoystick::Populate(UiMesh& mesh, const UiRect&) const {
    if (!held() && !showWhenIdle) return;
    // Keys hold the stick at its rest point, looked up only when drawn.
    const Vec2 centre = pointer_ >= 0 ? centre_ : RestCentre();
    const float idle = held() ? 1.0f : 0.55f;
    const Color base = Color{color.r, color.g, color.b, color.a * idle};
    const UiRect ring{centre.x - radius, centre.y - radius, radius * 2, radius * 2};
    const float knobRadius = radius * 0.46f;
    // knob_ is an offset, so the knob follows the drawn centre even where that differs from the
    // touch origin.
    const Vec2 k = centre + knob_;
    const UiRect knob{k.x - knobRadius, k.y - knobRadius, knobRadius * 2, knobRadius * 2};

    const auto picture = [&](const std::string& name, const UiRect& r, Color c) {
        UiSurface s;
        s.rect = r;
        s.color = s.colorTop = c;
        s.texture.kind = UiTextureKey::Kind::Sprite;
        s.texture.sprite = name;
        mesh.AddRect(s, r);
    };
    const auto disc = [&](const UiRect& r, Color bottom, Color top, float softness) {
        UiSurface s;
        s.rect = r;
        s.color = bottom;
        s.colorTop = top;
        s.shade = UiShade::Shape;
        s.radius = r.width * 0.5f;
        s.softness = softness;
        // The quad is larger than the shape so that its soft or antialiased edge is not cut off:
        // softness 8 adds 13 units on each side, and softness 0 still adds 1.
        const float m = softness * 1.5f + 1;
        mesh.AddRect(s, {r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m});
    };
    if (!baseSprite.empty()) {
        picture(baseSprite, ring, Color{1, 1, 1, idle});
    } else {
        // A translucent well with a light rim.
        disc(ring, Color{1, 1, 1, 0.35f * idle}, Color{1, 1, 1, 0.5f * idle}, 0);
        // The smaller disc covers all but the outer edge of the light one, which leaves the rim: 6
        // units at radius 100.
        const float rim = radius * 0.06f;
        disc({ring.x + rim, ring.y + rim, ring.width - 2 * rim, ring.height - 2 * rim}, base, base, 0);
    }
    const Color kc{knobColor.r, knobColor.g, knobColor.b, knobColor.a * idle};
    if (!knobSprite.empty()) {
        picture(knobSprite, knob, kc);
    } else {
        // The shadow is drawn first, so the knob covers it, and lies lower because y points up.
        disc({knob.x, knob.y - knobRadius * 0.12f, knob.width, knob.height}, Color{0, 0, 0, 0.3f * idle},
             Color{0, 0, 0, 0.3f * idle}, knobRadius * 0.25f);
        disc(knob, Color{kc.r * 0.82f, kc.g * 0.86f, kc.b * 0.92f, kc.a}, kc, 0);
    }
}

}  // namespace engine
