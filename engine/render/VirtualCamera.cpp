/*
 * Moves a camera's own transform toward its targets, which Pose then reads, so UpdatePose must run
 * first for a fresh view. A valid framing takes over both place and rotation, and the look-at
 * target is then ignored.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/LiveList.h"

namespace engine {
namespace {
// Shared by all virtual cameras, so a later enabling always gets a higher number.
uint64_t enableCounter = 0;
}

void VirtualCamera::UpdatePose(float dt, bool snap) {
    Transform& t = transform();
    if (framing_ && framing_->valid) {
        t.SetRotation(framing_->rotation);
        const Vec3 goal = follow ? framing_->Toward(follow->position() + followOffset) : framing_->position;
        // The exponential makes the catch-up independent of frame rate: dt equal to damping covers
        // about 0.63 of the way, however it is split into frames.
        const float k = snap || damping <= 0.0f ? 1.0f : 1.0f - std::exp(-dt / damping);
        t.SetPosition(Lerp(t.position(), goal, k));
        return;
    }
    if (follow) {
        const Vec3 goal = follow->position() + followOffset;
        if (snap || damping <= 0.0f) {
            t.SetPosition(goal);
        } else {
            const float k = 1.0f - std::exp(-dt / damping);
            t.SetPosition(Lerp(t.position(), goal, k));
        }
    }
    if (lookAt) {
        const Vec3 toTarget = lookAt->position() - t.position();
        // Looking from the new position; a target almost on the camera gives no direction, so the
        // rotation stays.
        if (toTarget.SqrLength() > 1e-8f) t.SetRotation(Quat::LookRotation(toTarget));
    }
}

CameraPose VirtualCamera::Pose() const {
    const Transform& t = transform();
    return {t.position(), t.rotation(), fieldOfView};
}

void VirtualCamera::OnEnable() {
    enabledOrder_ = ++enableCounter;
    LiveList<VirtualCamera>::Add(this);
}

void VirtualCamera::OnDisable() {
    LiveList<VirtualCamera>::Remove(this);
}

}  // namespace engine
