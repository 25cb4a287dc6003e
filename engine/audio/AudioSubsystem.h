// Hooks the mixer into the world's frame: without a device (headless, or no sound card) it moves
// the voices on by each frame's game time, so sounds end when they would have been heard out.
// With a device the device's own clock does that, and this step costs nothing.
#pragma once

#include "engine/audio/Mixer.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioSubsystem : public Subsystem {
public:
    explicit AudioSubsystem(Mixer& mixer = Mixer::Shared()) : mixer_(mixer) {}
    void Animate(float dt) override { mixer_.Advance(dt); }

private:
    Mixer& mixer_;
};

}  // namespace engine
