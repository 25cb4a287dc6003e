/*
 * Chooses the leading virtual camera and mixes its pose with the one held when it took over. Each
 * Update picks, notes a switch, moves the chosen camera and then blends.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/GameObject.h"

namespace engine {

float EaseInOutBlend(float t) {
    t = Clamp01(t);
    // At t = 0.25 this gives 0.0625 × 2.5, about 0.156, so the start is slow.
    return t * t * (3.0f - 2.0f * t);
}

VirtualCamera* CameraBrain::Pick(const std::vector<VirtualCamera*>& live, const World& world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : live) {
        if (&v->world() != &world) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enabledOrder() > best->enabledOrder()))
            best = v;
    }
    return best;
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blendTime <= 0.0f) return 1.0f;
    return Clamp01(elapsed_ / blendTime);
}

std::optional<CameraPose> CameraBrain::Update(const std::vector<VirtualCamera*>& live, const World& world,
                                              const std::function<CameraPose()>& current, float dt) {
    VirtualCamera* next = Pick(live, world);
    if (!next) return std::nullopt;
    if (active_.Get() != next) {
        blending_ = hadActive_ && blendTime > 0.0f;
        // Taking the camera's present pose, even halfway through another blend, avoids a jump.
        from_ = current();
        elapsed_ = 0;
        active_ = Ref<VirtualCamera>(next);
        hadActive_ = true;
        next->UpdatePose(dt, true);
    } else {
        next->UpdatePose(dt, false);
        // The switching step adds no time, so its blended view is exactly from_.
        if (blending_) elapsed_ += dt;
    }
    // Read anew at each step, so the blend follows a target that moves.
    const CameraPose to = next->Pose();
    if (!blending_) return to;
    if (elapsed_ >= blendTime) {
        blending_ = false;
        return to;
    }
    const float w = EaseInOutBlend(elapsed_ / blendTime);
    return CameraPose{Lerp(from_.position, to.position, w), Slerp(from_.rotation, to.rotation, w),
                      LerpF(from_.fieldOfView, to.fieldOfView, w)};
}

}  // namespace engine
