// A button: a click (press and release over it while interactable) calls its onClick listeners.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Behaviour<Button, Selectable> {
public:
    Event<> onClick;

    // A click from code, with the same interactable check as a tap.
    void Click() {
        if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
    }

protected:
    void Press() override { onClick.Invoke(); }
};

}  // namespace engine
