// The inside of a PhysicsWorld: the Bullet world, the proxies of every enabled body and collider, the
// joints, and the step pipeline (sync from transforms, step, write back, contacts). Components reach it
// through their physics world; nothing outside engine/physics includes this header.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Frame.h"
#include "engine/physics/detail/Proxy.h"

namespace engine {

class Component;

struct PhysicsWorld::Impl {
    using Proxy = detail::Proxy;
    using ContactTracker = detail::ContactTracker;
    using ContactEvent = detail::ContactEvent;
    using FrameCache = detail::FrameCache;

    Impl(PhysicsWorld& self, World& world, Settings settings);
    ~Impl();

    // Components joining and leaving; removal is immediate, building waits for the next step.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void MarkDirty(GameObject& object);
    void RemoveCollider(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);
    void SuspendJoint(Joint& joint, bool on);
    // Inert components everywhere: the world is going away.
    void DetachAll();

    // A body's pose at once (Rigidbody::SetPosition and kin).
    void Teleport(Proxy& proxy, Vec3 position, Quat rotation);
    Vec3 ObjectPosition(const Proxy& proxy) const;
    Quat ObjectRotation(const Proxy& proxy) const;
    // Wakes every body touching this one (it was moved, released or changed under them).
    void WakeTouching(const Proxy& proxy);

    // A new Bullet world of these pieces; only while no body, collider or joint is in the world.
    void Assemble(const PhysicsPieces& pieces);

    void Step(float dt);
    void ShowInterpolated();
    void RestorePhysicsPoses();

    PhysicsWorld& self;
    World& world;
    Settings settings;
    std::unique_ptr<detail::BulletWorld> bullet;
    btDiscreteDynamicsWorld* dynamics = nullptr;  // bullet's
    btCollisionDispatcher* dispatcher = nullptr;  // bullet's

    std::vector<std::unique_ptr<Proxy>> proxies;
    std::vector<Ref<GameObject>> dirty;
    // The life blocks of the objects in dirty (its handles keep them from being reused meanwhile).
    std::unordered_set<const Life*> dirtyLives;
    std::vector<Joint*> joints;         // every enabled joint
    std::vector<Joint*> pendingJoints;  // enabled joints waiting for their bodies
    ContactTracker contacts;
    FrameCache frames;
    uint32_t nextId = 1;
    long steps = 0;
    int stepsThisFrame = 0;
    float residual = 0;  // game time since the last step, mirroring the frame loop's accumulator

private:
    Proxy& NewProxy(Proxy::Kind kind, GameObject& owner);
    void DeleteProxy(Proxy& proxy);
    void Insert(Proxy& proxy);
    void Extract(Proxy& proxy);
    void Rebuild(GameObject& object);
    void BuildBody(Proxy& proxy, const std::vector<Collider*>& solids);
    void BuildStatic(Proxy& proxy, Collider& collider);
    void ApplyBodySettings(Proxy& proxy);
    void CreateConstraint(Joint& joint);
    void DestroyConstraint(Joint& joint);
    void DropConstraints(Proxy& proxy);
    void ResolveJoints();

    // Step pipeline.
    void SyncFromTransforms();
    void SyncProxy(Proxy& proxy);
    void PlaceFollowers(Proxy& body);
    void WriteBack();
    void Dispatch();
    void Deliver(Collider& self, Collider& other, const ContactEvent& event, bool sideA);

    bool ReadTransform(Proxy& proxy, Vec3& position, Quat& rotation);
    void WriteTransform(Proxy& proxy, Vec3 position, Quat rotation);
    btTransform BulletPose(const Proxy& proxy, Vec3 position, Quat rotation) const;
};

}  // namespace engine
