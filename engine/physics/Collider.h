// A collider: the shape of an object for the physics world. It belongs to the rigid body on its own object
// (solid colliders form that body's shape; trigger colliders travel with it); on an object without a
// rigid body it is static and follows its transform when code moves it. A trigger overlaps instead of
// colliding and reports enter, stay and exit; a solid collider reports collision enter. The collider's
// switch is the component's enabled flag; a disabled collider takes no part in the world.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct Proxy;
}

// A collider's geometry in world units, for the physics world to build its shape from.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents;  // box
    float radius = 0;  // sphere, capsule
    float height = 0;  // capsule: distance between the centres of its two end spheres
    int axis = 1;      // capsule: 0 x, 1 y, 2 z
    Vec3 center;       // in the object's frame, scaled
    float Volume() const;
};

class Collider : public Component {
public:
    Collider() = default;
    // A copy carries the settings; it joins the physics world when its object is enabled.
    Collider(const Collider& other)
        : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    // Offset of the shape from the object's origin, in the object's local frame.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);

    // The rigid body this collider belongs to (on its own object), or none for a static collider.
    Ref<Rigidbody> attachedRigidbody() const;

    // The geometry under the given world scale of the object.
    virtual ColliderShape Shape(Vec3 scale) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A setting changed: the physics world rebuilds this object's shapes before its next step.
    void Changed();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_;
    PhysicsWorld* physics_ = nullptr;
    detail::Proxy* proxy_ = nullptr;  // the collision object carrying this collider while it is in the world
};

}  // namespace engine
