// A box collider: full edge lengths along the object's local axes, scaled with the object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
public:
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);
    ColliderShape Shape(Vec3 scale) const override;

private:
    Vec3 size_ = Vec3::One();
};

}  // namespace engine
