// Conversions between the 3D world, the screen and a canvas, for effects that start at a 3D object and
// end on the UI (or the other way round). Screen points are pixels, origin bottom-left, y up; the UI's
// world space is the screen itself, so a UI element's world position is already a screen point.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Canvas;

// A world point through a column-major view-projection matrix; none when it is behind the camera.
std::optional<Vec2> WorldToScreen(const float* viewProjection16, Vec3 world, Vec2 screenSize);
// A screen point in a canvas's own units relative to its centre (what a centred child's anchored
// position means), and back.
Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screen);
Vec2 CanvasToScreen(const Canvas& canvas, Vec2 canvasPoint);

}  // namespace engine
