// A joint between the rigid body on its own object and a connected body (or the world when none): a
// cone-twist joint (ball and socket with a swing cone and a twist range) or a hinge (one axis, an angle
// range). Anchor and axes are in the object's local frame; the connected side is fixed from the relative
// pose the two bodies have when the joint first enters the world, so the limits centre on that pose.
// Connected bodies never collide with each other unless enableCollision is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint final : public Behaviour<Joint> {
public:
    enum class Type { ConeTwist, Hinge };

    Joint() = default;
    // A copy keeps the settings and the connected frame (which describes a relative pose, true for the copy).
    Joint(const Joint& other);

    Type type() const { return type_; }
    void SetType(Type type);
    Ref<Rigidbody> connectedBody() const { return connectedBody_; }
    void SetConnectedBody(Ref<Rigidbody> body);
    Vec3 anchor() const { return anchor_; }
    void SetAnchor(Vec3 anchor);
    // Cone-twist: the twist axis; hinge: the hinge axis.
    Vec3 axis() const { return axis_; }
    void SetAxis(Vec3 axis);
    // Cone-twist: a direction across the axis (made perpendicular to it). Swing 1 turns the twist axis
    // toward this direction, swing 2 turns it across both.
    Vec3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(Vec3 axis);

    // Cone-twist limits in degrees: half-angles of the swing cone about the two cross axes, and the twist
    // range either side of the rest pose.
    void SetConeLimits(float swing1, float swing2, float twist);
    float swing1() const { return swing1_; }
    float swing2() const { return swing2_; }
    float twist() const { return twist_; }
    // Hinge limits in degrees about the axis, relative to the rest pose (low <= 0 <= high).
    void SetHingeLimits(float low, float high);
    float low() const { return low_; }
    float high() const { return high_; }

    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // A suspended joint keeps its settings and rest frames but leaves the solver until it is resumed (for
    // bodies something else already holds together, such as a fully pinned ragdoll).
    bool suspended() const { return suspended_; }
    void SetSuspended(bool on);

    // The rigid body on this joint's own object.
    Ref<Rigidbody> body() const;
    // Whether the joint currently holds its bodies together in a physics world.
    bool IsActive() const { return native_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    Type type_ = Type::ConeTwist;
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_;
    Vec3 axis_ = Vec3::Right();
    Vec3 secondaryAxis_ = Vec3::Up();
    float swing1_ = 45, swing2_ = 45, twist_ = 30;
    float low_ = -90, high_ = 90;
    bool enableCollision_ = false;
    bool suspended_ = false;
    // The joint frame in the connected object's local frame, set when first configured.
    bool configured_ = false;
    Vec3 connectedAnchor_;
    Quat connectedRotation_;
    PhysicsWorld* physics_ = nullptr;
    btTypedConstraint* native_ = nullptr;  // the world's constraint while active
};

}  // namespace engine
