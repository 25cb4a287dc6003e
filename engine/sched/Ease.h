// Easing curves as pure functions of t in [0, 1]; values outside are clamped. The default curve of
// every tween is ease-out quadratic, the usual default of tweening libraries.
#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack, OutCubic };

constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace engine
