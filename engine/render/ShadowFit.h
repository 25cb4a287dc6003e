// Where the directional light's shadow map looks: an orthographic box around the part of the camera's
// view within the shadow distance, seen along the light. The box is a sphere's bound (so it does not
// change size as the camera turns) and its centre moves in whole texels (so shadow edges do not crawl).
#pragma once

#include "engine/render/Mat4.h"

namespace engine {

struct ShadowView {
    Mat4 viewProjection;
    // World size of one shadow-map texel, for the normal offset that keeps surfaces from shadowing
    // themselves.
    float texelSize = 0;
    Vec3 center;
    float radius = 0;
};

ShadowView FitShadow(Vec3 cameraPosition, Quat cameraRotation, float fieldOfView, float aspect,
                     float nearPlane, float shadowDistance, Vec3 lightDirection, int mapSize);

}  // namespace engine
