#include "engine/render/ShadowFit.h"

#include <cmath>

namespace engine {

ShadowView FitShadow(Vec3 camPos, Quat camRot, float fov, float aspect, float nearPlane, float shadowDistance,
                     Vec3 lightDirection, int mapSize) {
    const Vec3 forward = camRot * Vec3::Forward();
    // Sphere around the frustum slice [near, far]: its centre lies on the view axis.
    const float tanY = std::tan(fov * kDeg2Rad * 0.5f), tanX = tanY * aspect;
    const float n = nearPlane, f = std::max(shadowDistance, nearPlane + 0.01f);
    const float k2 = tanX * tanX + tanY * tanY;  // squared half-diagonal per unit depth
    // Centre depth c minimises the larger distance to the near and far corner rings.
    float c = 0.5f * (f + n) + 0.5f * (f * f - n * n) * k2 / (f - n);
    c = std::min(c, f);
    const float rFar = std::sqrt((f - c) * (f - c) + f * f * k2);
    const float rNear = std::sqrt((c - n) * (c - n) + n * n * k2);
    float radius = std::max(rFar, rNear);
    // Round the radius up a little so small changes of the view keep the same texel size.
    radius = std::ceil(radius * 4.0f) / 4.0f;

    const Vec3 dir = lightDirection.SqrLength() > 1e-8f ? lightDirection.Normalized() : Vec3{0, -1, 0};
    const Quat lightRot = Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    Vec3 center = camPos + forward * c;

    // Snap the centre to texels in the light's view plane.
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    const Mat4 rotOnly = Mat4::View({}, lightRot);
    Vec3 ls = rotOnly.MultiplyPoint(center);
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    center = Mat4::View({}, lightRot).Inverse().MultiplyPoint(ls);

    // Casters up to `pullBack` behind the box still throw shadows into it.
    const float pullBack = radius + 60.0f;
    const Mat4 view = Mat4::View(center - dir * pullBack, lightRot);
    const Mat4 proj = Mat4::Orthographic(-radius, radius, -radius, radius, 0.0f, pullBack + radius);
    return {proj * view, texel, center, radius};
}

}  // namespace engine
