/*
 * Scales canvases to the screen and keeps the list of enabled ones. ApplyScreen stores the screen
 * size and scale that size and the two point conversions rely on, so those answer for the last
 * screen applied. RootCanvasOf and CreateCanvas serve code outside the class.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

float CanvasScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float m = Clamp01(match);
    // Blending logarithms makes opposite ratios cancel: at match 0.5, twice the width and half the
    // height give 1 and -1, so the scale is 1.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(LerpF(logW, logH, m));
}

const std::vector<Canvas*>& Canvas::Enabled() { return Registry(); }

void Canvas::Awake() {
    if (!GetComponent<RectTransform>())
        Log::Warning("Canvas on '" + gameObject().name() + "' has no RectTransform; create it with CreateCanvas");
}

void Canvas::OnEnable() { Registry().push_back(this); }
void Canvas::OnDisable() { std::erase(Registry(), this); }

Vec2 Canvas::size() const { return screen_ / scale_; }

void Canvas::ApplyScreen(Vec2 screen) {
    screen_ = screen;
    // Set before size() is called below, which divides by it; the layout then runs on the new
    // size.
    scale_ = ScaleFor(screen);
    Transform& t = transform();
    t.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    t.SetLocalRotation(Quat::Identity());
    t.SetLocalScale({scale_, scale_, 1});
    if (auto rt = GetComponent<RectTransform>()) {
        rt->DriveSize(size());
        rt->ApplyLayout();
    }
}

// Does not stop at the first canvas found: the last one met on the way up is the outermost.
Canvas* RootCanvasOf(const Transform& transform) {
    Canvas* root = nullptr;
    for (const Transform* t = &transform; t; t = t->parent())
        if (const Ref<Canvas> canvas = t->gameObject().GetComponent<Canvas>()) root = canvas.Get();
    return root;
}

Canvas& CreateCanvas(World& world, std::string name, int sortingOrder) {
    GameObject& object = world.CreateObject(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// On a 1080 by 1920 screen at scale 1, the point (540, 960) maps to (0, 0).
Vec2 Canvas::ScreenToCanvas(Vec2 screen) const { return (screen - screen_ * 0.5f) / scale_; }
Vec2 Canvas::CanvasToScreen(Vec2 p) const { return p * scale_ + screen_ * 0.5f; }

}  // namespace engine
