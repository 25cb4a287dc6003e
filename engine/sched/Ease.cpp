/*
 * Clamps the time, then shapes it with the chosen curve; each runs from 0 to 1.
 */
#include "engine/sched/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InOutSine: return 0.5f * (1 - std::cos(kPi * t));
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            // Overshoots before settling: t = 0.5 gives u = -0.5 and about 1.09, while t = 1 gives
            // exactly 1.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace engine
