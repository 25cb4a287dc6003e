// A material of UI images: a tint over the image's own colour and an optional silhouette look (the
// picture's shape filled with the colour). Images share a material until one takes its own copy, so a
// change through a shared material shows on every image that uses it.
#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {

struct UiMaterial {
    Color tint = Color::White();
    bool silhouette = false;
};

}  // namespace engine
