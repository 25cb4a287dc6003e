/*
 * Drives a visual scale and alpha from one clock, elapsed_, where a negative value means idle.
 * Play starts the clock, Update advances it and applies the look, and Stop or the end of the run
 * sets it back to -1.
 */
#include "engine/ui/PulseAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sched/Ease.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float PulseAnimation::ScaleAt(float seconds) const {
    const float t = duration > 0 ? Clamp01(seconds / duration) : 1.0f;
    return LerpF(fromScale, toScale, Evaluate(Ease::OutBack, t));
}

// With a duration of 0.4, alpha is 0.5 at 0.1 s and 1 from 0.2 s on.
float PulseAnimation::AlphaAt(float seconds) const {
    if (!fadeIn) return 1;
    // The fade takes the first half of the pop, so the number is readable while it settles.
    return duration > 0 ? Clamp01(seconds / (duration * 0.5f)) : 1.0f;
}

void PulseAnimation::Apply(float seconds) {
    if (auto rt = GetComponent<RectTransform>()) {
        rt->SetVisualScale(ScaleAt(seconds));
        rt->SetVisualAlpha(AlphaAt(seconds));
    }
}

void PulseAnimation::Play() {
    elapsed_ = 0;
    Apply(0);
}

void PulseAnimation::Stop() {
    elapsed_ = -1;
    Apply(duration);
}

void PulseAnimation::OnEnable() {
    if (playOnEnable) Play();
}

void PulseAnimation::OnDisable() { Stop(); }

void PulseAnimation::Update() {
    if (elapsed_ < 0) return;
    elapsed_ += Time::deltaTime();
    Apply(elapsed_);
    // Checked after Apply, so the last frame has already written the settled look.
    if (elapsed_ >= duration) elapsed_ = -1;
}

}  // namespace engine
