// 4 × 4 matrices for the renderer, column-major as GL takes them, in the engine's left-handed y-up world:
// view space looks along +z with x right and y up; clip depth runs from -1 at the near plane to +1 at the
// far plane. Pure values; no GL here.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    // m[column * 4 + row]
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    // Scale, then rotate, then translate: the placement of a transform.
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    // World to view for an eye at `position` turned by `rotation` (the inverse of its rigid placement).
    static Mat4 View(Vec3 position, Quat rotation);
    // Vertical field of view in degrees.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    Mat4 operator*(const Mat4& b) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 MultiplyPoint(Vec3 p) const;   // with the perspective divide
    Vec3 MultiplyVector(Vec3 v) const;  // no translation
    // The general inverse; a singular matrix yields the identity.
    Mat4 Inverse() const;
};

}  // namespace engine
