// Everything the humanoid characters animate with, loaded together from one folder (content/anim):
// humanoid.rig.json, every clip in clips/, and humanoid.controller.json. The clips are checked against
// the rig's bones and the controller against the clips, so a fault in any of them fails the load with
// the file and the fault named.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/RigDescription.h"

namespace engine {

class AnimationSet {
public:
    std::shared_ptr<const RigDescription> rig;
    AnimatorController::ClipSet clips;
    std::shared_ptr<const AnimatorController> controller;

    static DataResult<AnimationSet> Load(const std::filesystem::path& folder);
};

}  // namespace engine
