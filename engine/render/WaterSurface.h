// A sheet of water in the object's x-z plane at its height: gentle faceted waves moving over time, a
// deep-to-shallow tint by viewing angle, the sky's colour on grazing views and a sun highlight. Drawn
// after the opaque scene, slightly see-through. Headless it holds its settings only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class WaterSurface : public Behaviour<WaterSurface> {
public:
    Vec2 size{160, 160};
    // Grid cells along each side; more cells give rounder waves.
    int resolution = 128;
    Color shallowColor{0.30f, 0.76f, 0.88f};
    Color deepColor{0.07f, 0.40f, 0.66f};
    float waveHeight = 0.12f;
    float waveLength = 5.0f;
    float waveSpeed = 0.8f;
    float highlight = 1.0f;  // strength of the sun's glint
    float opacity = 0.88f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
