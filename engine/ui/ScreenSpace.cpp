/*
 * Projects world points to pixels and hands canvas conversions to the Canvas.
 */
#include "engine/ui/ScreenSpace.h"

#include "engine/ui/Canvas.h"

namespace engine {

std::optional<Vec2> WorldToScreen(const float* m, Vec3 p, Vec2 screen) {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Tested before the divide, which would fail at zero and mirror points behind the camera.
    if (w <= 1e-6f) return std::nullopt;
    // An x / w of 0 lands at half the width.
    return Vec2{(x / w * 0.5f + 0.5f) * screen.x, (y / w * 0.5f + 0.5f) * screen.y};
}

Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screen) { return canvas.ScreenToCanvas(screen); }
Vec2 CanvasToScreen(const Canvas& canvas, Vec2 canvasPoint) { return canvas.CanvasToScreen(canvasPoint); }

}  // namespace engine
