// The plain shape a bone of a humanoid rig shows: a box, capsule or sphere of a size and colour, placed
// relative to the bone. The renderer draws it like a mesh on the bone's object; accessories are child
// objects of bones carrying one as well. Size is the full extent in the shape's frame: a capsule stands
// along y with y its total height and x its diameter, a sphere has x as its diameter.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class BoneShape final : public Behaviour<BoneShape> {
public:
    enum class Kind { Box, Capsule, Sphere };

    Kind shape = Kind::Box;
    Vec3 size = Vec3::One();
    Vec3 center;    // offset from the bone's origin, in the bone's frame
    Quat rotation;  // of the shape in the bone's frame
    Color color = Color::White();

    // The world box around the shape (a conservative fit: the shape's bounding box, rotated).
    void WorldBounds(Vec3& min, Vec3& max) const;
};

}  // namespace engine
