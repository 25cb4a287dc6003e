// How far apart two colours look: CIELAB distance (ΔE 1976) of sRGB colours, about 2 for a barely
// visible step and 100 between black and white. Used to hold pictures and characters apart from
// what is behind them.
#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace support {

struct Lab {
    float l, a, b;
};

inline Lab ToLab(engine::Color c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

inline float DeltaE(engine::Color p, engine::Color q) {
    const Lab a = ToLab(p), b = ToLab(q);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

}  // namespace support
