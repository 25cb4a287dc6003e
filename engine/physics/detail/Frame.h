// The world placement of a transform as an affine map, composed the way Transform composes it (position
// through every ancestor's position, rotation and scale; rotation through the ancestors' rotations).
// The physics step keeps these per parent for one pass, so that reading and writing the poses of many
// bodies under one parent walks the hierarchy once; equal inputs give bit-equal frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace engine::detail {

struct Frame {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major linear part (rotation times scale)
    Vec3 t;                                    // translation
    Quat q;                                    // rotation, as Transform::rotation() reports it

    Vec3 Apply(Vec3 v) const {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z + t.x, m[3] * v.x + m[4] * v.y + m[5] * v.z + t.y,
                m[6] * v.x + m[7] * v.y + m[8] * v.z + t.z};
    }
    bool operator==(const Frame& o) const;

    // The frame of a child with these local values under this frame.
    Frame Child(Vec3 localPosition, Quat localRotation, Vec3 localScale, bool isRoot) const;
};

// The inverse of a frame's affine map: world points into the frame's local space.
struct InverseFrame {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // inverse of the frame's linear part (zero if singular)
    Vec3 t;                                    // the frame's translation

    static InverseFrame Of(const Frame& frame);
    Vec3 Apply(Vec3 world) const {
        const Vec3 d = world - t;
        return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[3] * d.x + m[4] * d.y + m[5] * d.z,
                m[6] * d.x + m[7] * d.y + m[8] * d.z};
    }
};

// The frame of the world itself (for root objects).
inline const Frame& IdentityFrame() {
    static const Frame identity;
    return identity;
}

// Frames of transforms, each computed once until Clear(); parents before children. An open-addressed
// table stamped per pass, so clearing costs nothing and a lookup touches one slot.
class FrameCache {
public:
    struct Entry {
        const Transform* key = nullptr;
        uint32_t stamp = 0;
        bool hasInverse = false;
        Frame frame;
        InverseFrame inverse;
    };

    // The frame of `t` itself (nullptr: the world).
    const Frame& Of(const Transform* t) { return EntryOf(t).frame; }
    // `world` in the local space of `parent`'s children, through the inverse linear part of its frame.
    Vec3 ToLocal(const Transform* parent, Vec3 world);
    void Clear();

private:
    Entry& EntryOf(const Transform* t);
    Entry& Slot(const Transform* t);
    void Grow();

    std::vector<Entry> slots_ = std::vector<Entry>(256);
    size_t used_ = 0;
    uint32_t stamp_ = 1;
    // The last entry asked for: bodies under one parent come one after another.
    Entry* last_ = nullptr;
};

}  // namespace engine::detail
