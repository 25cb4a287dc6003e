// A group fader: the alpha of a whole subtree, and switches for whether its widgets take input and
// whether it blocks pointers at all. Nested groups multiply their alphas and AND their switches.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Behaviour<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The combined effect of the enabled groups on this object and its ancestors.
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
