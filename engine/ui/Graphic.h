// The base of everything the UI draws: a colour, whether pointers hit it, and the geometry it adds to
// the frame's mesh in its element's local units. Drawing is only geometry: a Graphic works headless,
// where the UI system lays out and hit-tests it but never draws. A button or toggle that owns a
// graphic tints it (pressed, disabled) without touching its colour field.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The element's layout; null (and the graphic neither drawn nor hit) without one.
    RectTransform* rectTransform() const;

    // The colour as drawn: the colour times the tint of the widget that owns this graphic.
    Color drawColor() const { return color * stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }

    // Adds this graphic's geometry for its rect (local units, pivot at the origin).
    virtual void Populate(UiMesh& mesh, const UiRect& rect) const = 0;
    // Whether a local point hits it; the rect by default.
    virtual bool HitTest(const UiRect& rect, Vec2 local) const { return rect.Contains(local); }

private:
    Color stateTint_ = Color::White();
};

}  // namespace engine
