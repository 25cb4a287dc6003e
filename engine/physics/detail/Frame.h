// The world placement of a transform as an affine map, composed the way Transform composes it (position
// through every ancestor's position, rotation and scale; rotation through the ancestors' rotations).
// The physics step keeps these per parent for one pass, so that reading and writing the poses of many
// bodies under one parent walks the hierarchy once; equal inputs give bit-equal frames.
#pragma once

#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace engine::detail {

struct Frame {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major linear part (rotation times scale)
    Vec3 t;                                     // translation
    Quat q;                                     // rotation, as Transform::rotation() reports it

    Vec3 Apply(Vec3 v) const {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z + t.x, m[3] * v.x + m[4] * v.y + m[5] * v.z + t.y,
                m[6] * v.x + m[7] * v.y + m[8] * v.z + t.z};
    }
    bool operator==(const Frame& o) const;

    // The frame of a child with these local values under this frame.
    Frame Child(Vec3 localPosition, Quat localRotation, Vec3 localScale, bool isRoot) const;
};

// The frame of the world itself (for root objects).
inline const Frame& IdentityFrame() {
    static const Frame identity;
    return identity;
}

// Frames of transforms, each computed once until Clear(); parents before children.
class FrameCache {
public:
    // The frame of `t` itself (nullptr: the world).
    const Frame& Of(const Transform* t);
    // The inverse linear part of Of(t), for turning world positions into local ones.
    Vec3 ToLocal(const Transform* parent, Vec3 world);
    void Clear() { frames_.clear(); }

private:
    struct Entry {
        Frame frame;
        float inverse[9];
        bool hasInverse = false;
    };
    Entry& EntryOf(const Transform* t);
    std::unordered_map<const Transform*, Entry> frames_;
};

}  // namespace engine::detail
