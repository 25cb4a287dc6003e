// What a widget implements to receive pointers from the UI: the press on it, the drags while held, and
// the release, told whether it happened over the same widget (a click) or elsewhere (a cancelled press).
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct UiPointer {
    int id = 0;
    Vec2 screen;  // pixels, origin bottom-left, y up
};

class UiPointerTarget {
public:
    virtual ~UiPointerTarget() = default;
    virtual void OnUiPointerDown(const UiPointer& /*pointer*/) {}
    virtual void OnUiPointerDrag(const UiPointer& /*pointer*/) {}
    virtual void OnUiPointerUp(const UiPointer& /*pointer*/, bool /*releasedOver*/) {}
};

}  // namespace engine
