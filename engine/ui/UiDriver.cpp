/*
 * Finds widgets by path or label and queues taps at their centres. A true result from QueueTapOn
 * says the tap was queued, not that the widget reacted.
 */
#include "engine/ui/UiDriver.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
constexpr int kDriverPointer = 90;
}

// Uses the rect's centre because the element's origin is its pivot, which may sit at an edge.
Vec2 ScreenCentreOf(const RectTransform& element) { return element.LocalToScreen().Apply(element.rect().center()); }

void QueueTap(InputSystem& input, Vec2 screen) {
    input.InjectPointerDown(kDriverPointer, screen);
    input.InjectPointerUp(kDriverPointer, screen);
}

bool QueueTapOn(World& world, InputSystem& input, std::string_view path) {
    const GameObject* object = world.Find(path);
    const auto rt = object ? object->GetComponent<RectTransform>() : Ref<RectTransform>{};
    if (!rt) return false;
    QueueTap(input, ScreenCentreOf(*rt));
    return true;
}

Button* FindButtonByLabel(World& world, std::string_view label) {
    // The label must match a text exactly, including case and spaces.
    for (const Ref<Button>& button : world.FindObjectsOfType<Button>())
        for (const Ref<Text>& text : button->gameObject().GetComponentsInChildren<Text>())
            if (text->text == label) return button.Get();
    return nullptr;
}

}  // namespace engine
