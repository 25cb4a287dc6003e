// The part of a window the game draws in when it keeps a fixed aspect: the largest centred rectangle
// of that aspect, with bars on the two sides (or above and below) that it leaves. Pixels, origin
// bottom-left.
#pragma once

namespace engine {

struct ViewRect {
    int x = 0, y = 0, width = 1, height = 1;
    bool operator==(const ViewRect&) const = default;
};

// `aspect` is width / height; 0 or less fills the whole window.
ViewRect FitAspect(int windowWidth, int windowHeight, float aspect);

}  // namespace engine
