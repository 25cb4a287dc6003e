/*
 * Turns a list of collider parts into one Bullet shape plus the offset at which the caller must
 * place it. A single part keeps its own centre as the offset, while several become children of a
 * compound whose origin is their volume-weighted centre. The result owns the compound and its
 * children together, because Bullet's compound keeps only raw pointers to them.
 */
#include "engine/physics/detail/Shapes.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

namespace engine::detail {
namespace {

constexpr float kSmallest = 1e-3f;
constexpr float kDefaultMargin = 0.04f;

std::unique_ptr<btCollisionShape> Convex(const ColliderShape& part, float& minExtent) {
    switch (part.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 h{std::max(part.halfExtents.x, kSmallest), std::max(part.halfExtents.y, kSmallest),
                         std::max(part.halfExtents.z, kSmallest)};
            // Half extents of 0.1, 1 and 1 give 0.1, below the 0.2 limit, so the margin drops to
            // 0.02.
            minExtent = std::min({h.x, h.y, h.z});
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // Bullet keeps the margin inside the box; a thin box needs a thinner one.
            if (minExtent < kDefaultMargin * 5) box->setMargin(minExtent * 0.2f);
            return box;
        }
        case ColliderShape::Kind::Sphere:
            minExtent = std::max(part.radius, kSmallest);
            return std::make_unique<btSphereShape>(minExtent);
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(part.radius, kSmallest);
            minExtent = r;
            // Bullet's capsule height excludes the caps, so at zero only a sphere is left.
            if (part.height <= 0) return std::make_unique<btSphereShape>(r);
            if (part.axis == 0) return std::make_unique<btCapsuleShapeX>(r, part.height);
            if (part.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, part.height);
            return std::make_unique<btCapsuleShape>(r, part.height);
        }
    }
    return nullptr;
}

}  // namespace

BuiltShape BuildShape(const std::vector<ColliderShape>& parts) {
    BuiltShape out;
    // The offset and minExtent keep their defaults here, and empty stays true.
    if (parts.empty()) {
        out.shape = std::make_unique<btEmptyShape>();
        return out;
    }
    out.empty = false;
    if (parts.size() == 1) {
        out.shape = Convex(parts[0], out.minExtent);
        out.offset = parts[0].center;
        return out;
    }
    float totalVolume = 0;
    Vec3 weighted;
    for (const ColliderShape& p : parts) {
        // The floor keeps the total above zero, so flat parts cannot cause a division by zero
        // below.
        const float v = std::max(p.Volume(), 1e-9f);
        totalVolume += v;
        weighted += p.center * v;
    }
    // Volumes 1 and 3 at x = 0 and 4 give 12 / 4 = 3, putting the children at -3 and 1.
    out.offset = weighted / totalVolume;
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    out.minExtent = 1e9f;
    for (const ColliderShape& p : parts) {
        float extent = 0;
        auto child = Convex(p, extent);
        out.minExtent = std::min(out.minExtent, extent);
        btTransform local = btTransform::getIdentity();
        local.setOrigin(ToBt(p.center - out.offset));
        compound->addChildShape(local, child.get());
        // Moving the pointer leaves the shape at its address, so the compound's pointer stays
        // valid.
        out.children.push_back(std::move(child));
    }
    out.shape = std::move(compound);
    return out;
}

}  // namespace engine::detail
