// A sphere collider; its radius scales with the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Behaviour<SphereCollider, Collider> {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape Shape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
