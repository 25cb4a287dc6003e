// The content fields of a transform: local position, local rotation (Euler degrees) and local scale,
// as the "transform" key of a scene object writes them.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Transform.h"

namespace engine {

template <>
struct FieldsOf<Transform> {
    static void Describe(FieldList<Transform>& f) {
        f.Property("position", &Transform::localPosition, &Transform::SetLocalPosition);
        f.Property("rotation", &Transform::localRotation, &Transform::SetLocalRotation);
        f.Property("scale", &Transform::localScale, &Transform::SetLocalScale);
    }
};

}  // namespace engine
