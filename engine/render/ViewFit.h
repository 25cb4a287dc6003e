// Framing for a camera of fixed rotation and field of view: the nearest place from which every one of
// a set of world points projects inside a rectangle of the picture, and how far the camera may then
// pan sideways and up or down without letting any point out. A camera that follows something pans
// within that range, so what it must show stays whole however its target moves.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A rectangle of the picture in fractions of its size, origin bottom-left.
struct PictureBox {
    float left = 0, bottom = 0, right = 1, top = 1;
};

struct ViewFit {
    Quat rotation;
    // The position where the points sit centred in the box (the nearest that fits, moved back by the
    // stand-back distance).
    Vec3 position;
    // Pan range from `position` along the camera's right and up axes, in world units (min <= 0 <= max).
    float panRightMin = 0, panRightMax = 0, panUpMin = 0, panUpMax = 0;
    bool valid = false;  // false with no points or a box of no size

    // The position nearest to `wanted` (in the camera's plane through `position`) that keeps every
    // point inside the box.
    Vec3 Toward(Vec3 wanted) const;
};

// `verticalFov` in degrees; `aspect` width / height of the picture; `standBack` moves the camera back
// along its view by that many world units past the nearest fit, which gives it room to pan.
ViewFit FitView(const std::vector<Vec3>& points, Quat rotation, float verticalFov, float aspect,
                PictureBox box, float standBack = 0);

}  // namespace engine
