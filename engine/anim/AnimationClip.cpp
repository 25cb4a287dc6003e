/*
 * Turns a JSON clip into keyed tracks with ready-made cubic curves and samples them at a given
 * time. Loading runs from FromDocument through Read, which checks the fields and keys, to Prepare,
 * which builds a segment for each span and gives tracks with equal key times one shared timeline.
 * For sampling, LocalTime folds the time into the clip, Locate finds the span and the fraction
 * within it, and Value evaluates that segment. Prepare has to come before sampling, since Value
 * indexes the segments it builds.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/anim/DataReader.h"

namespace engine {

using namespace animdata;

namespace {

// Neighbours of a span for the curve's tangents: wrapped for a loop, repeated at the ends otherwise.
size_t Before(size_t i, size_t n, bool loop) {
    // In a four-key loop the closing span, key 3 to key 0, takes key 2 from here and key 1 from
    // After.
    return i > 0 ? i - 1 : (loop ? n - 1 : 0);
}
size_t After(size_t j, size_t n, bool loop) {
    return j + 1 < n ? j + 1 : (loop ? 0 : n - 1);
}

// q and -q are the same rotation, but their components lie far apart. Taking the sign with a
// non-negative dot product keeps the component-wise curve from swinging the long way round.
Quat Aligned(Quat q, Quat reference) {
    return Dot(q, reference) < 0 ? Quat{-q.x, -q.y, -q.z, -q.w} : q;
}

std::array<float, 4> Components(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
std::array<float, 3> Components(Vec3 v) {
    return {v.x, v.y, v.z};
}

// Catmull-Rom through four values, its terms kept so that evaluating it costs a few multiplications.
template <size_t N>
AnimationClip::Segment<N> Through(const std::array<float, N>& p0, const std::array<float, N>& p1,
                                  const std::array<float, N>& p2, const std::array<float, N>& p3) {
    // The terms are left doubled, which Evaluate's factor 0.5 undoes. At u = 0 only a counts,
    // giving p1; at u = 1 the four add up to 2 * p2, giving p2, so the curve meets both keys.
    AnimationClip::Segment<N> s;
    for (size_t k = 0; k < N; ++k) {
        s.a[k] = 2 * p1[k];
        s.b[k] = p2[k] - p0[k];
        s.c[k] = 2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k];
        s.d[k] = 3 * p1[k] - p0[k] - 3 * p2[k] + p3[k];
    }
    return s;
}

template <size_t N>
std::array<float, N> Evaluate(const AnimationClip::Segment<N>& s, float u) {
    const float u2 = u * u, u3 = u2 * u;
    std::array<float, N> v;
    for (size_t k = 0; k < N; ++k) v[k] = 0.5f * (s.a[k] + s.b[k] * u + s.c[k] * u2 + s.d[k] * u3);
    return v;
}

// The curve of span i -> j of a track: rotations turn the short way from key to key.
AnimationClip::Segment<4> SegmentOf(const std::vector<Quat>& values, size_t i, size_t j, bool loop) {
    const size_t n = values.size();
    const Quat q1 = values[i];
    const Quat q0 = Aligned(values[Before(i, n, loop)], q1);
    const Quat q2 = Aligned(values[j], q1);
    // Aligned to q2 after its own sign is settled; comparing with the raw values[j] could leave q3
    // on the opposite side from the rest of the curve.
    const Quat q3 = Aligned(values[After(j, n, loop)], q2);
    return Through(Components(q0), Components(q1), Components(q2), Components(q3));
}
AnimationClip::Segment<3> SegmentOf(const std::vector<Vec3>& values, size_t i, size_t j, bool loop) {
    const size_t n = values.size();
    return Through(Components(values[Before(i, n, loop)]), Components(values[i]), Components(values[j]),
                   Components(values[After(j, n, loop)]));
}

// Appends the keys' vectors to values and returns their times in the same order. Times must rise
// strictly, because Locate walks them in order and divides by the distance between them.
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

}  // namespace

AnimationClip AnimationClip::Read(const json& doc) {
    AsObject(doc, "clip");
    OnlyFields(doc, {"name", "length", "loop", "rotations", "positions"}, "");
    AnimationClip clip;
    clip.name_ = String(Required(doc, "name", ""), "name");
    if (clip.name_.empty()) Fail("name", "a clip needs a name");
    clip.length_ = Number(Required(doc, "length", ""), "length");
    // LocalTime takes the remainder by this length for a loop, so zero must not get through.
    if (clip.length_ <= 0.01f) Fail("length", "a clip lasts longer than 0.01 s");
    clip.loop_ = doc.contains("loop") ? Boolean(doc["loop"], "loop") : true;
    if (doc.contains("rotations")) {
        for (const auto& [bone, keys] : AsObject(doc["rotations"], "rotations").items()) {
            RotationTrack track;
            track.bone = bone;
            std::vector<Vec3> euler;
            track.times = ReadKeys(keys, "rotations." + bone, clip.length_, euler);
            for (const Vec3& e : euler) track.values.push_back(Quat::Euler(e));
            clip.rotations_.push_back(std::move(track));
        }
    }
    if (doc.contains("positions")) {
        for (const auto& [bone, keys] : AsObject(doc["positions"], "positions").items()) {
            PositionTrack track;
            track.bone = bone;
            track.times = ReadKeys(keys, "positions." + bone, clip.length_, track.values);
            clip.positions_.push_back(std::move(track));
        }
    }
    if (clip.rotations_.empty() && clip.positions_.empty())
        Fail("rotations", "a clip needs at least one track");
    // Runs once, after both track lists are complete: it appends, so a second call would duplicate
    // the segments.
    clip.Prepare();
    return clip;
}

DataResult<AnimationClip> AnimationClip::FromDocument(const std::function<json()>& read,
                                                      const std::string& source) {
    try {
        // Calling read inside the try turns a DataError raised while fetching the document into a
        // failed result too.
        return DataResult<AnimationClip>::Ok(Read(read()));
    } catch (const DataError& e) {
        return DataResult<AnimationClip>::Fail(WithSource(source, e));
    }
}

void AnimationClip::Prepare() {
    auto prepare = [this](auto& track) {
        const auto shared = std::find(timelines_.begin(), timelines_.end(), track.times);
        // With no match this equals the current size, the index that the push_back below fills, so
        // it is worked out before the list grows.
        track.timeline = static_cast<size_t>(shared - timelines_.begin());
        if (shared == timelines_.end()) timelines_.push_back(track.times);
        const size_t n = track.values.size();
        // A single key has no span; Locate reports it as held, so its empty segment list is not
        // indexed.
        if (n < 2) return;
        for (size_t i = 0; i + 1 < n; ++i) track.segments.push_back(SegmentOf(track.values, i, i + 1, loop_));
        // The closing span lands at index n - 1, where Locate looks for it.
        if (loop_) track.segments.push_back(SegmentOf(track.values, n - 1, 0, loop_));
    };
    for (RotationTrack& t : rotations_) prepare(t);
    for (PositionTrack& t : positions_) prepare(t);
}

// The clip time as seen by a track: wrapped for a loop, held at the ends otherwise.
float AnimationClip::LocalTime(float time) const {
    if (loop_) {
        // fmod keeps the sign of the time: with length 0.6, -0.1 stays -0.1 and is lifted to 0.5.
        const float t = std::fmod(time, length_);
        return t < 0 ? t + length_ : t;
    }
    return std::clamp(time, 0.0f, length_);
}

// The span of keys around t and the fraction within it, or the key held there. Between the last key and
// the first key of the next loop lies the closing span.
AnimationClip::Cursor::Place AnimationClip::Locate(const std::vector<float>& times, float t,
                                                   uint32_t hint) const {
    const size_t n = times.size();
    if (n == 1) return {0, 0, true, 0};
    if (t <= times.front() && !loop_) return {0, 0, true, 0};
    const auto closing = static_cast<uint32_t>(n - 1);
    if (t >= times.back()) {
        if (!loop_) return {0, closing, true, 0};
        // The gap crosses the loop's seam. With length 0.6 and keys at 0.1 and 0.5 it is 0.2: t =
        // 0.55 gives u = 0.25 here, and t = 0.05 gives 0.75 in the branch below. Keys at both 0
        // and 0.6 leave no gap, so the division is skipped.
        const float gap = times.front() + length_ - times.back();
        return {closing, 0, false, gap > 1e-6f ? (t - times.back()) / gap : 0};
    }
    if (t < times.front()) {
        const float gap = times.front() + length_ - times.back();
        return {closing, 0, false, gap > 1e-6f ? (t + length_ - times.back()) / gap : 1};
    }
    // The hint counts only if it names a span starting at or before t; once a loop wraps or time
    // jumps back, the search restarts at key 0. As t is below the last key time here, i + 1 stays
    // a valid key.
    size_t i = hint < n - 1 && times[hint] <= t ? hint : 0;
    while (i + 1 < n && times[i + 1] <= t) ++i;
    const float span = times[i + 1] - times[i];
    return {static_cast<uint32_t>(i), 0, false, span > 1e-6f ? (t - times[i]) / span : 0};
}

Quat AnimationClip::Value(const RotationTrack& track, const Cursor::Place& at) {
    if (at.held) return track.values[at.heldKey];
    const auto v = Evaluate(track.segments[at.segment], at.u);
    // Blending unit quaternions component by component does not keep unit length, so the result is
    // scaled back to a rotation.
    return Quat{v[0], v[1], v[2], v[3]}.Normalized();
}

Vec3 AnimationClip::Value(const PositionTrack& track, const Cursor::Place& at) {
    if (at.held) return track.values[at.heldKey];
    const auto v = Evaluate(track.segments[at.segment], at.u);
    return {v[0], v[1], v[2]};
}

Quat AnimationClip::Sample(const RotationTrack& track, float time) const {
    return Value(track, Locate(track.times, LocalTime(time), 0));
}

Vec3 AnimationClip::Sample(const PositionTrack& track, float time) const {
    return Value(track, Locate(track.times, LocalTime(time), 0));
}

// Each distinct timeline is located once and its place shared by the tracks keyed on it. The bone
// lists need an entry for every track, and bones without a track keep what the output arrays
// already hold.
void AnimationClip::SampleInto(float time, Cursor& cursor, std::span<const int> rotationBones,
                               std::span<Quat> rotations, std::span<const int> positionBones,
                               std::span<Vec3> offsets) const {
    const float t = LocalTime(time);
    std::vector<Cursor::Place>& places = cursor.places_;
    if (places.size() != timelines_.size()) places.assign(timelines_.size(), {});
    for (size_t k = 0; k < timelines_.size(); ++k) places[k] = Locate(timelines_[k], t, places[k].segment);
    for (size_t k = 0; k < rotations_.size(); ++k)
        if (const int bone = rotationBones[k]; bone >= 0)
            rotations[static_cast<size_t>(bone)] = Value(rotations_[k], places[rotations_[k].timeline]);
    for (size_t k = 0; k < positions_.size(); ++k)
        if (const int bone = positionBones[k]; bone >= 0)
            offsets[static_cast<size_t>(bone)] = Value(positions_[k], places[positions_[k].timeline]);
}

DataResult<AnimationClip> AnimationClip::Parse(const nlohmann::json& clip, const std::string& source) {
    return FromDocument([&] { return clip; }, source);
}

DataResult<AnimationClip> AnimationClip::Load(const std::filesystem::path& file) {
    return FromDocument([&] { return ReadFile(file); }, file.string());
}

}  // namespace engine
