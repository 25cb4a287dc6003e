// The layout of a UI element: anchors (fractions of the parent's rect), pivot, anchored position and
// size delta, as UI layouts are usually written. The element's Transform stays the one source of its
// placement: layout writes the local position from the anchors, and a move made through the Transform
// (a tween, a copy placed at a world position) is taken into the anchored position at the next layout,
// so both ways of moving an element agree. Visual scale and alpha are draw-only effects (a press, a
// pulse) that never touch the Transform.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class World;

class RectTransform final : public Behaviour<RectTransform> {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Position of the pivot relative to the anchors' reference point, in the parent's units.
    Vec2 anchoredPosition() const;

    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta);
    void SetAnchoredPosition(Vec2 position);
    // The size of the rect; with stretched anchors the size delta absorbs the parent's share.
    void SetSize(Vec2 size);
    // Anchors and pivot at one point of the parent (0..1 each), an offset and a size: the usual way to
    // place a fixed-size element.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    // Anchors at the parent's corners with inset margins: left, bottom, right, top.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    Vec2 size() const;
    // The rect in local units with the pivot at the origin.
    UiRect rect() const;
    // Local units to screen pixels through the whole transform chain.
    UiAffine LocalToScreen() const;
    // Corners on screen: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> ScreenCorners() const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Draw-only effects: scale about the rect's centre and an alpha factor for this element's subtree.
    float visualScale() const { return visualScale_; }
    float visualAlpha() const { return visualAlpha_; }
    void SetVisualScale(float s) { visualScale_ = s; }
    void SetVisualAlpha(float a) { visualAlpha_ = a; }

    // Re-derives the placement of this element and its descendants from their anchors. Layout runs it
    // every frame from each canvas; setters run it at once so positions read right after are current.
    void ApplyLayout();
    // A root canvas drives its own size and placement from the screen.
    void DriveSize(Vec2 size) { drivenSize_ = size; }

    RectTransform* parentRect() const;

private:
    void SyncSelf();
    Vec2 AnchorReference() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchored_{0, 0};
    // The local position layout last wrote; a different one means the Transform was moved since.
    Vec2 lastLocal_{0, 0};
    bool synced_ = false;
    std::optional<Vec2> drivenSize_;
    float visualScale_ = 1;
    float visualAlpha_ = 1;
};

// A new UI element (an object with a RectTransform) under `parent`.
GameObject& CreateUiObject(World& world, std::string name, Transform& parent);

}  // namespace engine
