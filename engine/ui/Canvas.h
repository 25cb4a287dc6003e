// The root of a screen of UI: a reference resolution (1080 × 1920 portrait) scaled to the window by a
// blend of the width and height ratios (match 0 follows the width, 1 the height, 0.5 both evenly).
// The canvas object sits at the screen's centre with that scale, so the world position of any element
// under it is its position on screen in pixels (origin bottom-left, y up). Canvases draw in ascending
// sorting order, and within one canvas in hierarchy order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Pixels per reference unit for a screen: exp(lerp(log(w / refW), log(h / refH), match)).
float CanvasScaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

class World;

class Canvas final : public Behaviour<Canvas> {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float scaleFactor() const { return scale_; }
    // The scale it takes for a screen of this many pixels.
    float ScaleFor(Vec2 screen) const {
        return CanvasScaleFor(screen, referenceResolution, matchWidthOrHeight);
    }
    // The canvas's size in reference units for the current screen.
    Vec2 size() const;
    // A screen point in the canvas's own units, relative to its centre.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    // Places and scales the canvas for a screen of this many pixels (the UI system calls it every frame).
    void ApplyScreen(Vec2 screen);

    // Enabled canvases of every world, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scale_ = 1;
    Vec2 screen_{1080, 1920};
};

// The outermost canvas an object is under (itself included), the one that scales it to the screen;
// null outside every canvas.
Canvas* RootCanvasOf(const Transform& transform);

// A new root object with a RectTransform and a Canvas.
Canvas& CreateCanvas(World& world, std::string name, int sortingOrder = 0);

}  // namespace engine
