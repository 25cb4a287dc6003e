// A clip: local rotations of bones keyed over time (and, where a clip needs it, position offsets of
// bones such as the hips' bob), looping or not. Keys are written as Euler angles in degrees and played
// on a smooth curve through them; a looping clip closes the curve from its last key to its first.
//   { "name": "Run1", "length": 0.6, "loop": true,
//     "rotations": { "LeftUpperLeg": [[0, -40, 0, 0], [0.3, 35, 0, 0]] },
//     "positions": { "Hips": [[0, 0, 0, 0], [0.15, 0, 0.04, 0]] } }
// Each key is [time, x, y, z]; times rise within [0, length].
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/DataResult.h"

namespace engine {

class AnimationClip {
public:
    struct RotationTrack {
        std::string bone;
        std::vector<float> times;
        std::vector<Quat> values;
    };
    struct PositionTrack {
        std::string bone;
        std::vector<float> times;
        std::vector<Vec3> values;
    };

    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<RotationTrack> rotations;
    std::vector<PositionTrack> positions;

    Quat Sample(const RotationTrack& track, float time) const;
    Vec3 Sample(const PositionTrack& track, float time) const;

    static DataResult<AnimationClip> Parse(const nlohmann::json& clip, const std::string& source);
    static DataResult<AnimationClip> Load(const std::filesystem::path& file);
};

}  // namespace engine
