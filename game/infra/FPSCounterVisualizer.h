// The on-screen toggle of the frame-rate display, as declared: a button and the object it would show
// or hide. It reacts to nothing yet.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

class FPSCounterVisualizer : public engine::Behaviour<FPSCounterVisualizer> {
public:
    engine::Ref<engine::Button> ToggleButton;
    engine::Ref<engine::GameObject> FPSObject;

    void Awake() override {}
    void Update() override {}

    static void Fields(engine::FieldList<FPSCounterVisualizer>& f) {
        f("ToggleButton", &FPSCounterVisualizer::ToggleButton);
        f("FPSObject", &FPSCounterVisualizer::FPSObject);
    }
};

}  // namespace game
