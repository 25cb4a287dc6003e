// Decides the real camera's view from the virtual cameras: the live one with the highest priority (the
// most recently enabled among equals) drives it. On a switch the view blends from wherever the camera
// was to the new virtual camera over `blendTime` seconds, easing in and out; the very first view is
// taken at once. With no live virtual camera the camera keeps its last view.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

class World;

// The curve of camera blends: smooth start and end, 0 at 0 and 1 at 1, clamped outside.
float EaseInOutBlend(float t);

class CameraBrain {
public:
    float blendTime = 2.0f;

    // Picks among `live` (only those of `world`), advances the blend by dt and returns the pose the
    // camera should take, or nothing when no virtual camera is live. `current` (the camera's pose now,
    // where a blend starts) is asked only on a switch.
    std::optional<CameraPose> Update(const std::vector<VirtualCamera*>& live, const World& world,
                                     const std::function<CameraPose()>& current, float dt);

    Ref<VirtualCamera> active() const { return active_; }
    bool blending() const { return blending_; }
    // 0 to 1 through the blend in progress; 1 when none.
    float blendProgress() const;

    static VirtualCamera* Pick(const std::vector<VirtualCamera*>& live, const World& world);

private:
    Ref<VirtualCamera> active_;
    bool hadActive_ = false;
    bool blending_ = false;
    CameraPose from_;
    float elapsed_ = 0;
};

}  // namespace engine
