/*
 * Finds the layout component that goes with a graphic.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Looked up on each call; the graphic stores no pointer.
RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>().Get(); }

}  // namespace engine
