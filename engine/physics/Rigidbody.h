// A rigid body: the object moves under the physics world (dynamic) or under code (kinematic). Its
// colliders on the same object form its shape; the centre of mass is the volume-weighted centre of its
// solid colliders. The object's transform holds the latest physics pose between steps; code that moves
// the transform teleports the body at the next step, MovePosition/MoveRotation move it during the next
// step (a kinematic body sweeps there and pushes what it meets; a dynamic body is placed there).
// Forces and velocity changes apply at once to the velocity (Force and Acceleration during the next step).
// Constraint bits freeze world axes: position x, y, z = 2, 4, 8, rotation x, y, z = 16, 32, 64.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct Proxy;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Behaviour<Rigidbody> {
public:
    enum Constraint : int {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = 14,
        FreezeRotation = 112,
        FreezeAll = 126,
    };

    Rigidbody() = default;
    // A copy carries the settings, not the motion; it joins the world when its object is enabled.
    Rigidbody(const Rigidbody& other);

    float mass() const { return mass_; }
    void SetMass(float mass);  // kilograms, at least 1e-4
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    float drag() const { return drag_; }
    void SetDrag(float drag);  // per second, slows the linear velocity
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    int constraints() const { return constraints_; }
    void SetConstraints(int mask);  // any int; only bits 2..64 mean something, so -5 frees only y position
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool on);
    // Whether rendering shows this body between its last two physics poses (dynamic bodies only).
    bool interpolate() const { return interpolate_; }
    void SetInterpolate(bool on) { interpolate_ = on; }

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // The physics pose of the object (its origin, not the centre of mass).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;
    // The centre of mass in the object's own frame (from its solid colliders; the origin until built).
    Vec3 centerOfMass() const;
    // Teleports at once: the body and the transform both take the pose; the velocity stays.
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    // Whether the body takes part in a physics world now (enabled, on an active object, with a world).
    bool simulated() const { return proxy_ != nullptr; }
    bool IsSleeping() const;
    // A body slower than both speeds for two seconds falls asleep (it wakes when touched, moved or pushed).
    float sleepLinearSpeed() const { return sleepLinear_; }
    float sleepAngularSpeed() const { return sleepAngular_; }
    void SetSleepThresholds(float linearSpeed, float angularSpeed);
    void WakeUp();
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();  // a setting the native body must take over

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool interpolate_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    int constraints_ = None;
    float sleepLinear_ = 0.15f;  // metres per second
    float sleepAngular_ = 0.2f;  // radians per second
    // Motion while the body is not in a physics world (no world, or its object inactive).
    Vec3 velocity_;
    Vec3 angularVelocity_;
    std::optional<Vec3> movePosition_;
    std::optional<Quat> moveRotation_;
    PhysicsWorld* physics_ = nullptr;
    detail::Proxy* proxy_ = nullptr;
};

}  // namespace engine
