// Keeps turning its object about its own z axis by `z` degrees every frame it is enabled: the light
// behind a won skin. The step is per frame, not per second, so the turn speed follows the frame rate.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"

namespace game {

class RoteCtrl : public engine::Behaviour<RoteCtrl> {
public:
    float z = -2;

    void Update() override;

    static void Fields(engine::FieldList<RoteCtrl>& f) { f("z", &RoteCtrl::z); }
};

}  // namespace game
