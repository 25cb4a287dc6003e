/*
 * Gathers what is to be drawn from one world into plain instance lists: meshes batched by mesh,
 * sprites batched by picture, particles, and water surfaces. Build fills the lists for a view,
 * with sprites and particles ordered from far to near; BuildShadowCasters fills a separate set of
 * mesh batches for the light. Both use GatherMeshes, which culls and files instances through
 * MeshSink. Mesh batches are reused between calls, so their storage need not grow again.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/BoneShape.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LiveList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WaterSurface.h"

namespace engine {
namespace {

// The last row of an affine matrix is 0, 0, 0, 1 and is left out. The translation lands in
// elements 3, 7 and 11, which the sprite sort reads back.
void StoreRows(const Mat4& m, float* rows) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) rows[r * 4 + c] = m.at(r, c);
}

// A bounding sphere has one radius, so it must grow with the longest axis: scales of 1, 2 and 3
// give 3.
float MaxAxisScale(const Mat4& m) {
    const auto len = [&](int c) { return Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}.Length(); };
    return std::max({len(0), len(1), len(2)});
}

Vec3 Origin(const Mat4& m) {
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

bool Shown(const Component& c, uint32_t mask) {
    // The mask with 31 keeps the shift within the 32 bits; layer 33 would test bit 1.
    return (mask >> (c.gameObject().layer() & 31)) & 1u;
}

}  // namespace

// A clip-space point is inside when x, y and z each lie between -w and w. Each of those six bounds
// becomes one plane, the fourth row plus or minus another row, with its normal pointing inward.
// The order is left, right, bottom, top, near, far, and BuildShadowCasters relies on index 4 being
// the near plane.
Frustum Frustum::FromViewProjection(const Mat4& m) {
    Frustum f;
    const auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const auto add = [](Vec4 a, Vec4 b, float s) {
        return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    f.planes[0] = add(r3, r0, 1), f.planes[1] = add(r3, r0, -1);
    f.planes[2] = add(r3, r1, 1), f.planes[3] = add(r3, r1, -1);
    f.planes[4] = add(r3, r2, 1), f.planes[5] = add(r3, r2, -1);
    for (Vec4& p : f.planes) {
        // Unit normals make the plane value a true distance, which Intersects can compare with a
        // radius. A plane with almost no normal is left as it is, to avoid dividing by zero.
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 1e-12f) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
    return f;
}

// Rejects a sphere only when it lies wholly behind one plane. One near a corner may pass although
// it is outside, which costs a needless draw but never loses a visible object.
bool Frustum::Intersects(Vec3 c, float radius) const {
    for (const Vec4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

// Climbs to the root and puts the parent's matrix on the left, so the local transform applies
// first. Nothing is cached: the cost grows with the depth of the hierarchy.
Mat4 WorldMatrix(const Transform& t) {
    const Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

int DrawList::MeshInstanceCount() const {
    int n = 0;
    for (const MeshBatch& b : meshes_) n += static_cast<int>(b.instances.size());
    return n;
}

void DrawList::Clear(std::vector<MeshBatch>& batches, std::unordered_map<const MeshData*, size_t>& index) {
    // Clearing the instances but not the batches keeps their allocated memory. Batches the next
    // pass does not need stay in the vector with a null mesh and no instances.
    for (MeshBatch& b : batches) b.instances.clear();
    index.clear();
    for (size_t i = 0; i < batches.size(); ++i) batches[i].mesh = nullptr;
}

// Adds culled instances to the batch of their mesh.
struct DrawList::MeshSink {
    const Frustum& frustum;
    std::vector<MeshBatch>& out;
    std::unordered_map<const MeshData*, size_t>& index;
    // Batches taken in this pass; those from this position on are leftovers that can be given to a
    // new mesh.
    size_t used = 0;

    void Add(const MeshData* mesh, const Mat4& m, Color color, bool receiveShadows) {
        if (!mesh || mesh->vertices.empty()) return;
        if (!frustum.Intersects(Origin(m), mesh->radius * MaxAxisScale(m))) return;
        // The map holds positions, not pointers, because out may move its batches when it grows.
        // For a mesh already known, try_emplace keeps the old position and used is not advanced.
        auto [it, added] = index.try_emplace(mesh, used);
        if (added) {
            if (used == out.size()) out.emplace_back();
            out[used++].mesh = mesh;
        }
        InstanceData& d = out[it->second].instances.emplace_back();
        StoreRows(m, d.rows);
        d.color[0] = color.r, d.color[1] = color.g, d.color[2] = color.b, d.color[3] = color.a;
        d.params[0] = receiveShadows ? 1.0f : 0.0f;
        d.params[1] = d.params[2] = d.params[3] = 0;
    }
};

void DrawList::GatherMeshes(const World& world, const Frustum& frustum, uint32_t mask, bool castersOnly,
                            std::vector<MeshBatch>& out, std::unordered_map<const MeshData*, size_t>& index) {
    Clear(out, index);
    MeshSink sink{frustum, out, index};
    for (const MeshRenderer* r : LiveList<MeshRenderer>::All()) {
        if (&r->world() != &world || (castersOnly && !r->castShadows) || !Shown(*r, mask)) continue;
        // The mesh's own offset, rotation and scale apply inside the object's space, before the
        // object's world matrix.
        const Mat4 m = WorldMatrix(r->transform()) * Mat4::TRS(r->meshOffset, r->meshRotation, r->meshScale);
        sink.Add(r->ResolveMesh(), m, r->color, r->receiveShadows);
    }
    // Bone shapes carry no enable hook of ours: walk the active part of the scene for them.
    std::vector<const Transform*> stack(world.roots().begin(), world.roots().end());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& go = t->gameObject();
        // Skipping here also leaves out the children, as they are pushed only at the end of the
        // loop body.
        if (!go.activeInHierarchy()) continue;
        for (const auto& c : go.components()) {
            // The exact type is compared, so a class derived from BoneShape would not match; the
            // match is what makes the cast below valid.
            if (typeid(*c) != typeid(BoneShape) || !c->isActiveAndEnabled() || !Shown(*c, mask)) continue;
            const auto& shape = static_cast<const BoneShape&>(*c);
            const Mat4 bone = WorldMatrix(*t);
            switch (shape.shape) {
                case BoneShape::Kind::Box:
                    sink.Add(MeshLibrary::Find(meshes::kBox).get(),
                             bone * Mat4::TRS(shape.center, shape.rotation, shape.size), shape.color, true);
                    break;
                case BoneShape::Kind::Sphere: {
                    // A sphere takes its diameter from x alone; y and z of the size play no part.
                    const float d = shape.size.x;
                    sink.Add(MeshLibrary::Find(meshes::kSphere).get(),
                             bone * Mat4::TRS(shape.center, shape.rotation, {d, d, d}), shape.color, true);
                    break;
                }
                case BoneShape::Kind::Capsule: {
                    // A capsule of about these proportions keeps its caps round; y is scaled to the exact
                    // height.
                    const float d = std::max(shape.size.x, 1e-4f);
                    const MeshData* mesh = MeshLibrary::FindCapsule(d * 0.5f, shape.size.y);
                    // A shape 0.4 wide and 1.8 high on a mesh 4.4 high gets a y scale of 1.8 /
                    // 4.4, about 0.41. That is close to the 0.4 used for x and z, so the caps stay
                    // nearly round.
                    const float meshHeight = mesh->boundsMax.y - mesh->boundsMin.y;
                    sink.Add(
                        mesh,
                        bone * Mat4::TRS(shape.center, shape.rotation, {d, shape.size.y / meshHeight, d}),
                        shape.color, true);
                    break;
                }
            }
        }
        for (const Transform* child : t->children()) stack.push_back(child);
    }
}

void DrawList::Build(const World& world, const Mat4& viewProjection, Vec3 eye, uint32_t mask,
                     const SpriteLibrary* library) {
    const Frustum frustum = Frustum::FromViewProjection(viewProjection);
    GatherMeshes(world, frustum, mask, false, meshes_, meshIndex_);

    sprites_.clear();
    if (library) {
        for (const SpriteRenderer* r : LiveList<SpriteRenderer>::All()) {
            if (&r->world() != &world || !r->HasSprite() || !Shown(*r, mask)) continue;
            const Sprite* sprite = library->Find(r->sprite);
            // Texture 0 means there is none to draw with, so the sprite is left out.
            if (!sprite || library->TextureOf(*sprite) == 0) continue;
            Vec2 extent = r->size;
            // Fits the picture inside the given size. In a 4 × 2 box an aspect of 1 gives 2 × 2,
            // and an aspect of 4 gives 4 × 1. The height check avoids dividing by zero.
            if (r->preserveAspect && extent.y > 0) {
                const float a = sprite->aspect();
                if (a > extent.x / extent.y)
                    extent.y = extent.x / a;
                else
                    extent.x = extent.y * a;
            }
            const Mat4 m = WorldMatrix(r->transform()) * Mat4::TRS({}, {}, {extent.x, extent.y, 1});
            const Vec3 center = Origin(m);
            // The corners of a centred unit quad lie about 0.707 from its middle, so 0.75 times
            // the longest axis covers them.
            if (!frustum.Intersects(center, 0.75f * MaxAxisScale(m))) continue;
            auto batch = std::find_if(sprites_.begin(), sprites_.end(),
                                      [&](const SpriteBatch& b) { return b.sprite == sprite; });
            if (batch == sprites_.end()) {
                sprites_.push_back({sprite, {}, 0});
                batch = sprites_.end() - 1;
            }
            InstanceData& d = batch->instances.emplace_back();
            StoreRows(m, d.rows);
            d.color[0] = r->color.r, d.color[1] = r->color.g, d.color[2] = r->color.b,
            d.color[3] = r->color.a;
            // uv at the quad's lower-left and upper-right corners.
            d.params[0] = r->flipX ? 1.0f : 0.0f, d.params[1] = r->flipY ? 1.0f : 0.0f;
            d.params[2] = r->flipX ? 0.0f : 1.0f, d.params[3] = r->flipY ? 0.0f : 1.0f;
            // Squared distances order the same way as true ones and need no root. The batch's
            // largest value decides its place among the batches.
            batch->farthest = std::max(batch->farthest, (center - eye).SqrLength());
        }
        const auto distance = [&](const InstanceData& d) {
            return (Vec3{d.rows[3], d.rows[7], d.rows[11]} - eye).SqrLength();
        };
        // Instances are sorted within their picture first. Across pictures just the farthest
        // sprite of each batch counts, since a batch keeps its instances together.
        for (SpriteBatch& b : sprites_)
            std::sort(
                b.instances.begin(), b.instances.end(),
                [&](const InstanceData& x, const InstanceData& y) { return distance(x) > distance(y); });
        std::sort(sprites_.begin(), sprites_.end(),
                  [](const SpriteBatch& a, const SpriteBatch& b) { return a.farthest > b.farthest; });
    }

    particles_.clear();
    for (const ParticleBurst* burst : LiveList<ParticleBurst>::All()) {
        if (&burst->world() != &world || !Shown(*burst, mask)) continue;
        for (const Particle& p : burst->particles()) {
            // Runs from 0 at birth to 1 at the end. Halfway the alpha factor is still 1 - 0.125 =
            // 0.875, and at 0.9 it is down to about 0.27.
            const float life = Clamp01(p.age / p.lifetime);
            const float size = p.size * LerpF(1.0f, burst->endSizeFactor, life);
            // The position is used as a world position, without the burst's transform, and the
            // full size serves as the radius.
            if (!frustum.Intersects(p.position, size)) continue;
            // Full colour for most of the life, then a quick fade.
            const float alpha = p.color.a * (1.0f - std::pow(life, 3.0f));
            particles_.push_back({{p.position.x, p.position.y, p.position.z, size},
                                  {p.color.r, p.color.g, p.color.b, alpha},
                                  {p.angle, static_cast<float>(burst->shape), 0, 0}});
        }
    }
    const auto particleDistance = [&](const ParticleInstance& p) {
        return (Vec3{p.positionSize[0], p.positionSize[1], p.positionSize[2]} - eye).SqrLength();
    };
    // Particles of different bursts share one list, so they are ordered against each other and not
    // burst by burst.
    std::sort(particles_.begin(), particles_.end(),
              [&](const ParticleInstance& a, const ParticleInstance& b) {
                  return particleDistance(a) > particleDistance(b);
              });

    // Water is filtered by world and layer but not by the frustum. The list holds plain pointers,
    // good only while those surfaces exist.
    waters_.clear();
    for (const WaterSurface* w : LiveList<WaterSurface>::All())
        if (&w->world() == &world && Shown(*w, mask)) waters_.push_back(w);
}

void DrawList::BuildShadowCasters(const World& world, const Mat4& lightViewProjection) {
    // The light's box is open toward the light: casters in front of its near plane still count.
    Frustum frustum = Frustum::FromViewProjection(lightViewProjection);
    // With a zero normal the plane value is 1e30 for any point, so this plane rejects nothing; the
    // other five still cull.
    frustum.planes[4] = {0, 0, 0, 1e30f};
    // The full mask lets objects of any layer cast, whatever a camera shows.
    GatherMeshes(world, frustum, 0xffffffffu, true, casters_, casterIndex_);
}

}  // namespace engine
