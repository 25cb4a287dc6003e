/*
 * Converts rotations between quaternions, Euler angles and look directions, and blends and
 * compares them. The conversions normalise their result or input and settle the degenerate cases
 * explicitly, such as a vertical view or nearly equal rotations, where the general formula would
 * divide by almost zero.
 */
#include "engine/core/Math.h"

namespace engine {

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    const Quat q = Normalized();
    // Rounding can push the sine slightly past 1, for which asin would return NaN.
    const float sinX = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    float ex, ey, ez;
    // Near x = 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so z
    // becomes 0 and y takes the whole turn: Euler(90, 30, 10) reads back as about (90, 20, 0).
    if (std::abs(sinX) > 0.9999f) {
        ex = std::copysign(kPi / 2, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float rad) {
        float d = std::fmod(rad * kRad2Deg, 360.0f);
        if (d < 0) d += 360.0f;
        // Rounding noise just below a full turn reads as 0: -0.0001 would otherwise become
        // 359.9999.
        if (d >= 359.9995f) d = 0;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Cross(up, f);
    // With up parallel to forward the cross product vanishes, so +z stands in as up, and +x as
    // right if that is parallel too. Looking straight up gives right (-1, 0, 0).
    if (r.SqrLength() < 1e-12f) r = Cross(Vec3::Forward(), f).SqrLength() > 1e-12f ? Cross(Vec3::Forward(), f) : Vec3::Right();
    r = r.Normalized();
    const Vec3 u = Cross(f, r);
    // Columns r, u, f of the rotation matrix to a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by a root that is well above zero for its case. A half turn about y has
    // trace -1 and m11 = 1, so the third branch gets s = 4 and yields (0, 1, 0, 0).
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b picks the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(theta) nears zero here, so a normalised linear blend replaces the division by it.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Angle(Quat a, Quat b) {
    // The half angle of the rotation from a to b, from its axis part and its scalar part: the arc cosine
    // of a dot product just below 1 cannot tell apart rotations closer than about 0.04 degrees.
    const Quat r = a.Normalized().Conjugate() * b.Normalized();
    const float axisPart = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // The absolute value treats q and -q alike and keeps the result within 0 to 180 degrees.
    return 2.0f * std::atan2(axisPart, std::abs(r.w)) * kRad2Deg;
}

}  // namespace engine
