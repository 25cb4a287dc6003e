// The UI subsystem: every frame it lays out the enabled canvases for the screen, and it takes pointers
// before anything below it (the UI is the first pointer handler of the input system): a pointer-down
// goes to the topmost raycast target under it, in draw order, and the widget that handles it (on the
// target or an ancestor) receives the drags and the release. A target without a handler still swallows
// the tap, so a panel shields what is under it. Drawing needs a GL context and happens only when the
// frame's owner calls Draw; headless runs lay out, hit-test and click exactly the same.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Component;
class Graphic;
class InputSystem;
class UiRenderer;
class World;

// One graphic of the frame, in draw order.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    UiRect rect;
    UiAffine layout;  // local units to screen by the transforms alone (hit tests)
    UiAffine visual;  // with the draw-only scales of presses and pulses (drawing)
    float alpha = 1;
    bool raycastable = false;
};

class UiSystem final : public Subsystem, public PointerHandler {
public:
    // With an input system, the UI registers as its first pointer handler and follows its screen size.
    explicit UiSystem(World& world, InputSystem* input = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Current();

    void SetScreenSize(Vec2 size);
    Vec2 screenSize() const;

    // Places every root canvas for the screen and re-derives every element's placement.
    void UpdateLayout();
    // The frame's graphics in draw order (canvases by sorting order, then hierarchy order).
    std::vector<UiDrawItem> Collect() const;
    // The topmost raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screen) const;
    // The widget a tap at this point reaches (the handler of the topmost target), or null.
    Component* PointerTargetAt(Vec2 screen) const;

    // Builds the frame's geometry (no GL needed).
    void BuildMesh(UiMesh& mesh) const;
    // Draws the UI over the current framebuffer of viewport size in pixels. Needs a current GL ES 3
    // context; the renderer is made at the first call.
    void Draw(int viewportWidth, int viewportHeight);
    // The drawing side, made on first use (needs a current GL ES 3 context).
    UiRenderer& renderer();

    // Frame phase: layout, so positions read by late game code and by the drawing are current.
    void Render() override;

    bool OnPointerDown(const PointerEvent& event) override;
    void OnPointerMove(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    struct Hit {
        Graphic* graphic = nullptr;
        Component* handler = nullptr;
    };
    Hit HitAt(Vec2 screen) const;

    World& world_;
    InputSystem* input_;
    Vec2 screen_{1080, 1920};
    std::map<int, Ref<Component>> captured_;
    std::unique_ptr<UiRenderer> renderer_;
    UiMesh mesh_;
};

}  // namespace engine
