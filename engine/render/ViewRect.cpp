/*
 * Finds the centred rectangle by testing which side of the window is too long for the aspect and
 * shortening that one.
 */
#include "engine/render/ViewRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

ViewRect FitAspect(int windowWidth, int windowHeight, float aspect) {
    const int w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
    if (aspect <= 0) return {0, 0, w, h};
    ViewRect r{0, 0, w, h};
    // 1920 x 1080 at 4:3 allows a width of 1440, leaving x = 240.
    if (static_cast<float>(w) > static_cast<float>(h) * aspect) {
        r.width = std::clamp(static_cast<int>(std::lround(static_cast<float>(h) * aspect)), 1, w);
        r.x = (w - r.width) / 2;
    } else {
        r.height = std::clamp(static_cast<int>(std::lround(static_cast<float>(w) / aspect)), 1, h);
        r.y = (h - r.height) / 2;
    }
    return r;
}

}  // namespace engine
