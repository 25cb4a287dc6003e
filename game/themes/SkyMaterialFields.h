// How a theme's sky is written in content: a gradient from top through horizon to bottom, with the
// horizon band's sharpness and the glow around the sun. The themes' skies are all gradients.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/render/SkyMaterial.h"

template <>
struct engine::FieldsOf<engine::SkyMaterial> {
    static void Describe(engine::FieldList<engine::SkyMaterial>& f) {
        f("top", &engine::SkyMaterial::top);
        f("horizon", &engine::SkyMaterial::horizon);
        f("bottom", &engine::SkyMaterial::bottom);
        f("horizonSharpness", &engine::SkyMaterial::horizonSharpness);
        f("sunGlow", &engine::SkyMaterial::sunGlow);
    }
};
