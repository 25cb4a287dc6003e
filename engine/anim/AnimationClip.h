// A clip: local rotations of bones keyed over time (and, where a clip needs it, position offsets of
// bones such as the hips' bob), looping or not. Keys are written as Euler angles in degrees and played
// on a smooth curve through them; a looping clip closes the curve from its last key to its first.
//   { "name": "Run1", "length": 0.6, "loop": true,
//     "rotations": { "LeftUpperArm": [[0, -40, 0, 0], [0.3, 35, 0, 0]] },
//     "positions": { "Hips": [[0, 0, 0, 0], [0.15, 0, 0.04, 0]] } }
// Each key is [time, x, y, z]; times rise within [0, length]. A loaded clip is fixed: the curve of every
// span between keys is worked out once, and tracks keyed at the same times find their span together.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/DataResult.h"

namespace engine {

class AnimationClip {
public:
    // The curve from one key to the next: per component, the terms of the cubic in the span's fraction.
    template <size_t N>
    struct Segment {
        std::array<float, N> a, b, c, d;
    };
    template <class T, size_t N>
    struct Track {
        std::string bone;
        std::vector<float> times;
        std::vector<T> values;

    private:
        friend class AnimationClip;
        size_t timeline = 0;               // index of the clip's key times this track uses
        std::vector<Segment<N>> segments;  // span k from key k on; the last one closes a loop
    };
    using RotationTrack = Track<Quat, 4>;
    using PositionTrack = Track<Vec3, 3>;

    // Where a reader was in the clip's keys: the next sample starts looking from there, so a clip played
    // forward finds each span at once. Any cursor gives the same values at any time, for any clip; keep
    // one per clip being played for the speed.
    class Cursor {
        friend class AnimationClip;
        struct Place {
            uint32_t segment = 0;
            uint32_t heldKey = 0;
            bool held = false;  // holds the key `heldKey` instead of following a segment
            float u = 0;
        };
        std::vector<Place> places_;  // one per key timeline
    };

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<RotationTrack>& rotations() const { return rotations_; }
    const std::vector<PositionTrack>& positions() const { return positions_; }

    // One track of this clip at a time in seconds (wrapped for a loop, held at the ends otherwise).
    Quat Sample(const RotationTrack& track, float time) const;
    Vec3 Sample(const PositionTrack& track, float time) const;
    // Every track at once, into arrays indexed by bone: rotation track k into rotations[rotationBones[k]]
    // and position track k into offsets[positionBones[k]], skipping tracks whose bone is -1.
    void SampleInto(float time, Cursor& cursor, std::span<const int> rotationBones, std::span<Quat> rotations,
                    std::span<const int> positionBones, std::span<Vec3> offsets) const;

    static DataResult<AnimationClip> Parse(const nlohmann::json& clip, const std::string& source);
    static DataResult<AnimationClip> Load(const std::filesystem::path& file);

private:
    static AnimationClip Read(const nlohmann::json& doc);
    static DataResult<AnimationClip> FromDocument(const std::function<nlohmann::json()>& read,
                                                  const std::string& source);
    void Prepare();
    float LocalTime(float time) const;
    Cursor::Place Locate(const std::vector<float>& times, float t, uint32_t hint) const;
    static Quat Value(const RotationTrack& track, const Cursor::Place& at);
    static Vec3 Value(const PositionTrack& track, const Cursor::Place& at);

    std::string name_;
    float length_ = 1;
    bool loop_ = true;
    std::vector<RotationTrack> rotations_;
    std::vector<PositionTrack> positions_;
    // The distinct key times of the tracks, each held once.
    std::vector<std::vector<float>> timelines_;
};

}  // namespace engine
