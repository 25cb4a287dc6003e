// One collision object of the physics world and what ties it to the scene: the owning object, the body
// and colliders it stands for, its Bullet object and shape, and the pose bookkeeping that tells a move by
// code from the pose the world itself wrote. Only the physics world's own files use it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/detail/Frame.h"

namespace engine {
class GameObject;
class Transform;
class Rigidbody;
class Collider;
class Joint;
}  // namespace engine

namespace engine::detail {

// What the transform of a proxy's object held when the physics world last read or wrote it.
struct PoseSync {
    bool known = false;
    uint64_t seenAt = 0;  // the transform clock when the values below were taken (see Transform)
    const Transform* parent = nullptr;
    Frame parentFrame;
    // Into the parent's local space, worked out from parentFrame when first needed.
    InverseFrame toParent;
    bool toParentKnown = false;
    Vec3 localPosition;
    Quat localRotation;
    // World pose of the object's origin after the last two steps (for interpolation).
    Vec3 previousPosition, currentPosition;
    Quat previousRotation, currentRotation;
    // The local pose written for rendering, to be put back after the frame.
    bool showing = false;
    Vec3 shownPosition;
    Quat shownRotation;
};

struct Proxy {
    enum class Kind {
        Body,             // a Rigidbody with its solid colliders
        Static,           // a collider on an object without a rigid body
        AttachedTrigger,  // a trigger collider of a rigid body, carried along with it
    };

    // What every step reads, first and together.
    Kind kind = Kind::Static;
    bool inWorld = false;
    bool trigger = false;      // overlaps without response, reports trigger events
    bool solid = false;        // has a shape that meets other shapes
    bool dynamic = false;      // a body moved by the simulation (not kinematic)
    bool movedByStep = false;  // the last step changed its pose
    bool movePending = false;  // Body: MovePosition or MoveRotation waits for the next step
    int layer = 0;
    GameObject* owner = nullptr;
    Transform* transform = nullptr;
    PoseSync pose;
    Vec3 offset;  // Body: the centre of mass in the object's frame; otherwise the collider's centre
    std::unique_ptr<btCollisionObject> object;             // a btRigidBody for Body
    std::vector<Proxy*> followers;                         // Body: its attached triggers
    btTransform followersAt = btTransform::getIdentity();  // Body: its pose when they were last placed

    uint32_t id = 0;             // unique for the life of the world, orders contact pairs deterministically
    size_t index = 0;            // position in the world's list
    Rigidbody* body = nullptr;   // Body: the component; AttachedTrigger: the body it travels with
    Proxy* bodyProxy = nullptr;  // AttachedTrigger: the body's proxy
    std::vector<Collider*> colliders;  // Body: its solid colliders in shape order; otherwise the one collider
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    Vec3 builtScale;                   // the object's world scale the shape was built for
    float minExtent = 0;               // smallest half size of the shape
    std::vector<Joint*> joints;        // Body: joints holding this body, either side
    std::vector<const Proxy*> linked;  // Body: bodies joined to it that must not collide with it

    bool LinkedTo(const Proxy& other) const {
        for (const Proxy* p : linked)
            if (p == &other) return true;
        return false;
    }
    btRigidBody* rigid() const {
        return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool hasBody() const { return kind != Kind::Static; }
};

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline Proxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine::detail
