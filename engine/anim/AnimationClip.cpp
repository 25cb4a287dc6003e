#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <functional>

#include "engine/anim/DataReader.h"

namespace engine {

using namespace animdata;

namespace {

// The clip time as seen by a track: wrapped for a loop, held at the ends otherwise.
float LocalTime(float time, float length, bool loop) {
    if (loop) {
        float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

// The span [i, i+1] of keys around t and the fraction within it; `wrapped` when t lies between the
// last key and the first key of the next loop.
struct Span {
    size_t i = 0, j = 0;
    float u = 0;
};

Span Locate(const std::vector<float>& times, float t, float length, bool loop) {
    const size_t n = times.size();
    if (n == 1) return {0, 0, 0};
    if (t <= times.front() && !loop) return {0, 0, 0};
    if (t >= times.back()) {
        if (!loop) return {n - 1, n - 1, 0};
        const float gap = times.front() + length - times.back();
        return {n - 1, 0, gap > 1e-6f ? (t - times.back()) / gap : 0};
    }
    if (t < times.front()) {
        const float gap = times.front() + length - times.back();
        return {n - 1, 0, gap > 1e-6f ? (t + length - times.back()) / gap : 1};
    }
    size_t i = 0;
    while (i + 1 < n && times[i + 1] <= t) ++i;
    const float span = times[i + 1] - times[i];
    return {i, i + 1, span > 1e-6f ? (t - times[i]) / span : 0};
}

// Neighbours of a span for the curve's tangents: wrapped for a loop, repeated at the ends otherwise.
size_t Before(size_t i, size_t n, bool loop) {
    return i > 0 ? i - 1 : (loop ? n - 1 : 0);
}
size_t After(size_t j, size_t n, bool loop) {
    return j + 1 < n ? j + 1 : (loop ? 0 : n - 1);
}

// Catmull-Rom through four values.
float Curve(float p0, float p1, float p2, float p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f *
           (2 * p1 + (p2 - p0) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u2 + (3 * p1 - p0 - 3 * p2 + p3) * u3);
}

Quat Aligned(Quat q, Quat reference) {
    return Dot(q, reference) < 0 ? Quat{-q.x, -q.y, -q.z, -q.w} : q;
}

std::vector<float> ReadKeys(const json& keys, const std::string& where, float length,
                            std::vector<Vec3>& values) {
    AsList(keys, where);
    if (keys.empty()) Fail(where, "a track needs at least one key");
    std::vector<float> times;
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string at = Item(where, k);
        if (!keys[k].is_array() || keys[k].size() != 4)
            Fail(at, "expected a key [time, x, y, z], found " + keys[k].dump());
        const float t = Number(keys[k][0], Item(at, 0));
        if (t < 0 || t > length + 1e-4f) Fail(Item(at, 0), "key time outside the clip's length");
        if (!times.empty() && t <= times.back()) Fail(Item(at, 0), "key times must rise");
        times.push_back(t);
        values.push_back({Number(keys[k][1], Item(at, 1)), Number(keys[k][2], Item(at, 2)),
                          Number(keys[k][3], Item(at, 3))});
    }
    return times;
}

AnimationClip Read(const json& doc) {
    AsObject(doc, "clip");
    OnlyFields(doc, {"name", "length", "loop", "rotations", "positions"}, "");
    AnimationClip clip;
    clip.name = String(Required(doc, "name", ""), "name");
    if (clip.name.empty()) Fail("name", "a clip needs a name");
    clip.length = Number(Required(doc, "length", ""), "length");
    if (clip.length <= 0.01f) Fail("length", "a clip lasts longer than 0.01 s");
    clip.loop = doc.contains("loop") ? Boolean(doc["loop"], "loop") : true;
    if (doc.contains("rotations")) {
        for (const auto& [bone, keys] : AsObject(doc["rotations"], "rotations").items()) {
            AnimationClip::RotationTrack track{bone, {}, {}};
            std::vector<Vec3> euler;
            track.times = ReadKeys(keys, "rotations." + bone, clip.length, euler);
            for (const Vec3& e : euler) track.values.push_back(Quat::Euler(e));
            clip.rotations.push_back(std::move(track));
        }
    }
    if (doc.contains("positions")) {
        for (const auto& [bone, keys] : AsObject(doc["positions"], "positions").items()) {
            AnimationClip::PositionTrack track{bone, {}, {}};
            track.times = ReadKeys(keys, "positions." + bone, clip.length, track.values);
            clip.positions.push_back(std::move(track));
        }
    }
    if (clip.rotations.empty() && clip.positions.empty())
        Fail("rotations", "a clip needs at least one track");
    return clip;
}

DataResult<AnimationClip> FromDocument(const std::function<json()>& read, const std::string& source) {
    try {
        return DataResult<AnimationClip>::Ok(Read(read()));
    } catch (const DataError& e) {
        return DataResult<AnimationClip>::Fail(WithSource(source, e));
    }
}

}  // namespace

Quat AnimationClip::Sample(const RotationTrack& track, float time) const {
    const size_t n = track.values.size();
    const Span s = Locate(track.times, LocalTime(time, length, loop), length, loop);
    if (s.i == s.j) return track.values[s.i];
    const Quat q1 = track.values[s.i];
    const Quat q0 = Aligned(track.values[Before(s.i, n, loop)], q1);
    const Quat q2 = Aligned(track.values[s.j], q1);
    const Quat q3 = Aligned(track.values[After(s.j, n, loop)], q2);
    const float u = s.u;
    return Quat{Curve(q0.x, q1.x, q2.x, q3.x, u), Curve(q0.y, q1.y, q2.y, q3.y, u),
                Curve(q0.z, q1.z, q2.z, q3.z, u), Curve(q0.w, q1.w, q2.w, q3.w, u)}
        .Normalized();
}

Vec3 AnimationClip::Sample(const PositionTrack& track, float time) const {
    const size_t n = track.values.size();
    const Span s = Locate(track.times, LocalTime(time, length, loop), length, loop);
    if (s.i == s.j) return track.values[s.i];
    const Vec3 p0 = track.values[Before(s.i, n, loop)], p1 = track.values[s.i];
    const Vec3 p2 = track.values[s.j], p3 = track.values[After(s.j, n, loop)];
    return {Curve(p0.x, p1.x, p2.x, p3.x, s.u), Curve(p0.y, p1.y, p2.y, p3.y, s.u),
            Curve(p0.z, p1.z, p2.z, p3.z, s.u)};
}

DataResult<AnimationClip> AnimationClip::Parse(const nlohmann::json& clip, const std::string& source) {
    return FromDocument([&] { return clip; }, source);
}

DataResult<AnimationClip> AnimationClip::Load(const std::filesystem::path& file) {
    return FromDocument([&] { return ReadFile(file); }, file.string());
}

}  // namespace engine
