// A small widget animation: the element pops in from a larger scale (and from transparent) and
// settles at its size, as a countdown number does on each tick. Draw-only: it never changes the
// element's Transform, so layout, tweens and hit tests are unaffected. Runs in game time.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class PulseAnimation final : public Behaviour<PulseAnimation> {
public:
    float duration = 0.4f;
    float fromScale = 1.8f;
    float toScale = 1.0f;
    bool fadeIn = true;
    bool playOnEnable = false;

    // Starts over from the beginning.
    void Play();
    // Jumps to the settled look.
    void Stop();
    bool isPlaying() const { return elapsed_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Scale and alpha at a time since the start (past the end: settled).
    float ScaleAt(float seconds) const;
    float AlphaAt(float seconds) const;

private:
    void Apply(float seconds);
    float elapsed_ = -1;
};

}  // namespace engine
