#include "engine/render/ViewFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// One axis of the picture in the camera's frame: a point at lateral offset u and depth d (both from
// the camera) is inside when lo <= u / d <= hi. For camera offset c along the axis and depth shift z
// (the camera's place along its view), that is lo (d0 - z) <= u0 - c <= hi (d0 - z) for each point.
struct Axis {
    float lo, hi;
    float a = -std::numeric_limits<float>::infinity();  // max(u0 - hi d0)
    float b = std::numeric_limits<float>::infinity();   // min(u0 - lo d0)
    void Add(float u0, float d0) {
        a = std::max(a, u0 - hi * d0);
        b = std::min(b, u0 - lo * d0);
    }
    // The farthest-forward camera depth at which the points fit on this axis.
    float DepthLimit() const { return (b - a) / (hi - lo); }
};

}  // namespace

Vec3 ViewFit::Toward(Vec3 wanted) const {
    const Vec3 right = rotation * Vec3::Right();
    const Vec3 up = rotation * Vec3::Up();
    const Vec3 d = wanted - position;
    const float r = std::clamp(Dot(d, right), panRightMin, panRightMax);
    const float u = std::clamp(Dot(d, up), panUpMin, panUpMax);
    return position + right * r + up * u;
}

ViewFit FitView(const std::vector<Vec3>& points, Quat rotation, float verticalFov, float aspect,
                PictureBox box, float standBack) {
    ViewFit fit;
    fit.rotation = rotation;
    if (points.empty() || box.right <= box.left || box.top <= box.bottom || aspect <= 0) return fit;
    const float tanV = std::tan(verticalFov * kDeg2Rad * 0.5f);
    const float tanH = tanV * aspect;
    // Picture fractions to slopes u / d.
    Axis x{(box.left * 2 - 1) * tanH, (box.right * 2 - 1) * tanH};
    Axis y{(box.bottom * 2 - 1) * tanV, (box.top * 2 - 1) * tanV};
    const Quat toCamera = rotation.Conjugate();
    for (const Vec3& p : points) {
        const Vec3 c = toCamera * p;
        x.Add(c.x, c.z);
        y.Add(c.y, c.z);
    }
    // Camera at (cx, cy, z) in the rotated frame: lo (d0 - z) <= u0 - c <= hi (d0 - z) gives
    // a + hi z <= c <= b + lo z, which has room only while z <= (b - a) / (hi - lo).
    const float z = std::min(x.DepthLimit(), y.DepthLimit()) - std::max(standBack, 0.0f);
    const float xMin = x.a + x.hi * z, xMax = x.b + x.lo * z;
    const float yMin = y.a + y.hi * z, yMax = y.b + y.lo * z;
    const float cx = (xMin + xMax) * 0.5f, cy = (yMin + yMax) * 0.5f;
    fit.position = rotation * Vec3{cx, cy, z};
    fit.panRightMin = xMin - cx;
    fit.panRightMax = xMax - cx;
    fit.panUpMin = yMin - cy;
    fit.panUpMax = yMax - cy;
    fit.valid = true;
    return fit;
}

}  // namespace engine
