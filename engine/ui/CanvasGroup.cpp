/*
 * Folds the groups found from an object up to its root into one state, computed afresh on each
 * call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& group : t->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is left out entirely, so its alpha and switches have no effect.
            if (!group->enabled()) continue;
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        }
    }
    return state;
}

}  // namespace engine
