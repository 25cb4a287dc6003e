// The physics world of one scene world, on Bullet: every enabled Rigidbody, Collider and Joint of that
// world takes part. It hooks into the frame as a subsystem:
//   FixedStep(0.02): transforms moved by code teleport their bodies, pending moves and rebuilt shapes are
//     applied, Bullet steps exactly once by 0.02 s, the new poses are written to the transforms, then the
//     contacts are gathered into arrays and reported (collision enter, trigger enter, stay, exit) to every
//     enabled component of the objects concerned, each through the guard.
//   Render(): the transforms of moving bodies show the pose interpolated between their last two physics
//     poses, for the renderer; EndFrame(): the physics poses are put back. Game code therefore always
//     reads physics poses, except inside end-of-frame waits. Without interpolatePoses both do nothing.
// Register it before the animation system and the renderer. Callbacks may move, create, destroy or
// change bodies freely: no callback runs inside Bullet or while the world walks its own lists.
// Destroy it before its scene world; the components left then stay inert.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsPieces.h"

namespace engine {

class World;
class GameObject;
class Rigidbody;
class Collider;
class Joint;

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    LayerMatrix layers;        // which layers collide; all of them unless content says otherwise
    int solverIterations = 8;  // velocity iterations of the constraint solver per step
    // Of those, the first ones that also work on joints (0: all of them). A limp ragdoll's joints take
    // most of a step's solving; they hold together well enough in fewer passes than contacts need.
    int jointSolverIterations = 0;
    // Render() shows moving bodies between their last two physics poses (and EndFrame() puts the physics
    // poses back); a world nothing draws (headless) turns this off and always shows the physics poses.
    bool interpolatePoses = true;
    PhysicsPieces pieces = PhysicsPieces::Default();  // ours or Bullet's, piece by piece
};

class PhysicsWorld final : public Subsystem {
public:
    using Settings = PhysicsSettings;

    explicit PhysicsWorld(World& world, Settings settings = Settings());
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world serving a scene world, or nullptr.
    static PhysicsWorld* Find(const World& world);

    World& world() const;
    const LayerMatrix& layers() const;
    void SetLayers(const LayerMatrix& layers);
    Vec3 gravity() const;
    void SetGravity(Vec3 gravity);
    const PhysicsPieces& pieces() const;
    // Only before anything joins the world (content chooses them at start).
    void SetPieces(const PhysicsPieces& pieces);

    void FixedStep(float dt) override;
    void Render() override;
    void EndFrame() override;

    // Counts for tests and benchmarks.
    int bodyCount() const;
    int awakeBodyCount() const;
    int touchingPairCount() const;
    long stepCount() const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
