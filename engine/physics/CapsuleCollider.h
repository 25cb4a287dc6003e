// A capsule collider: radius, total height (end caps included) and the local axis it stands along
// (0 x, 1 y, 2 z). A height below twice the radius makes it a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Behaviour<CapsuleCollider, Collider> {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    ColliderShape Shape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
