// A layer above the core (physics, animation, rendering, input, audio) hooks into the frame through
// this interface; the world calls each phase in the engine's frame order.
#pragma once

namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void Input() {}                   // before anything else in the frame
    virtual void FixedStep(float /*dt*/) {}   // after the components' fixed steps (physics step, contacts)
    virtual void Animate(float /*dt*/) {}     // after tweens, before the late steps
    virtual void Render() {}                  // after the late steps
    virtual void EndFrame() {}                // after end-of-frame waits and destroys
};

}  // namespace engine
