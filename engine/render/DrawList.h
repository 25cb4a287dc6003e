// What one camera draws in one frame, gathered on the CPU from the live render components of a world
// (mesh renderers and the shapes on the bones of humanoid rigs): one instance list per mesh (so each
// mesh is a single instanced call, whatever draws it), pictures grouped by sprite and
// ordered back to front, particles back to front, and the water surfaces. Objects outside the view or
// on layers the camera does not show are left out. Building touches no GL, so it is measured and tested
// on its own.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshData.h"

namespace engine {

class World;
class Transform;
class SpriteLibrary;
class WaterSurface;
struct Sprite;

// Per-instance data as the shaders read it: three rows of the placement, a colour, four parameters
// (meshes: receive-shadows flag; pictures: the uv rectangle).
struct InstanceData {
    float rows[12];
    float color[4];
    float params[4];
};

struct ParticleInstance {
    float positionSize[4];
    float color[4];
    float angleShape[4];
};

struct MeshBatch {
    const MeshData* mesh = nullptr;
    std::vector<InstanceData> instances;
};

struct SpriteBatch {
    const Sprite* sprite = nullptr;
    std::vector<InstanceData> instances;
    float farthest = 0;  // squared distance of its farthest picture, for ordering batches
};

struct Frustum {
    Vec4 planes[6];
    static Frustum FromViewProjection(const Mat4& viewProjection);
    bool Intersects(Vec3 center, float radius) const;
};

// The world placement of a transform, including every parent's scale and rotation.
Mat4 WorldMatrix(const Transform& transform);

class DrawList {
public:
    // Everything a camera at `eye` shows through `viewProjection` on the layers of `cullingMask`.
    // Pictures are looked up in `sprites` (none drawn without a library).
    void Build(const World& world, const Mat4& viewProjection, Vec3 eye, uint32_t cullingMask,
               const SpriteLibrary* sprites);
    // Meshes that cast shadows into the light's box (`lightViewProjection`).
    void BuildShadowCasters(const World& world, const Mat4& lightViewProjection);

    const std::vector<MeshBatch>& meshBatches() const { return meshes_; }
    const std::vector<MeshBatch>& casterBatches() const { return casters_; }
    const std::vector<SpriteBatch>& spriteBatches() const { return sprites_; }
    const std::vector<ParticleInstance>& particles() const { return particles_; }
    const std::vector<const WaterSurface*>& waters() const { return waters_; }
    int MeshInstanceCount() const;

private:
    static void Clear(std::vector<MeshBatch>& batches, std::unordered_map<const MeshData*, size_t>& index);
    void GatherMeshes(const World& world, const Frustum& frustum, uint32_t mask, bool castersOnly,
                      std::vector<MeshBatch>& out, std::unordered_map<const MeshData*, size_t>& index);
    struct MeshSink;

    std::vector<MeshBatch> meshes_, casters_;
    std::unordered_map<const MeshData*, size_t> meshIndex_, casterIndex_;
    std::vector<SpriteBatch> sprites_;
    std::vector<ParticleInstance> particles_;
    std::vector<const WaterSurface*> waters_;
};

}  // namespace engine
