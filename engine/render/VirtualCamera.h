// A virtual camera: a view the real camera can take. It stands at its follow target plus an offset in
// world space (or where its own transform is, without a target) and looks at its look-at target (or
// keeps its own rotation). Enabling and disabling it is how the game picks views; the camera brain
// follows the live one with the highest priority, the most recently enabled among equals. A framed
// camera takes its rotation and place from its framing instead: it stands where its framing puts it,
// and a follow target only pans it within the framing's range.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ViewFit.h"

namespace engine {

struct CameraPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.0f;
};

class VirtualCamera : public Behaviour<VirtualCamera> {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vec3 followOffset{0, 7, -7};
    float fieldOfView = 50.0f;
    // Seconds the position takes to catch up with a moving target (about two thirds of the way); 0 locks it.
    float damping = 0.0f;

    // Moves its own transform to follow and look at its targets; `snap` ignores damping.
    void UpdatePose(float dt, bool snap);
    // From now on the pose comes from `fit` (set again whenever what it frames changes); a follow
    // target pans toward target + followOffset within the fit's range.
    void SetFraming(const ViewFit& fit) { framing_ = fit; }
    void ClearFraming() { framing_.reset(); }
    const std::optional<ViewFit>& framing() const { return framing_; }
    CameraPose Pose() const;
    uint64_t enabledOrder() const { return enabledOrder_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enabledOrder_ = 0;
    std::optional<ViewFit> framing_;
};

}  // namespace engine
