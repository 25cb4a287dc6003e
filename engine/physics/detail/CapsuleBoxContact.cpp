#include "engine/physics/detail/CapsuleBoxContact.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::detail {
namespace {

// Below this the cores count as overlapping: the nearest points no longer give a direction.
constexpr btScalar kCoreTouch = 1e-5f;
// Normals this close come from the same face.
constexpr btScalar kSameFace = 0.999f;

btScalar Clamp(btScalar v, btScalar lo, btScalar hi) {
    return std::min(std::max(v, lo), hi);
}

btVector3 ClampToBox(const btVector3& p, const btVector3& h) {
    return {Clamp(p.x(), -h.x(), h.x()), Clamp(p.y(), -h.y(), h.y()), Clamp(p.z(), -h.z(), h.z())};
}

btScalar SquaredDistanceToBox(const btVector3& p, const btVector3& h) {
    return (p - ClampToBox(p, h)).length2();
}

// The point of the segment nearest the box. The squared distance along the segment is convex and
// quadratic between the parameters where the segment crosses a face plane, so the smallest of the
// pieces' minima is exact. Ties go to the piece nearest `a`.
btScalar NearestOnSegment(const btVector3& a, const btVector3& d, const btVector3& h) {
    std::array<btScalar, 8> cuts{0, 1};  // 0, the crossings, then 1 stays last
    size_t count = 2;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (const btScalar plane : {h[i], -h[i]}) {
            const btScalar t = (plane - a[i]) / d[i];
            if (!(t > 0 && t < 1)) continue;
            // In order as they come: at most eight.
            size_t k = count++;
            for (; k > 0 && cuts[k - 1] > t; --k) cuts[k] = cuts[k - 1];
            cuts[k] = t;
        }
    }
    btScalar bestT = 0, best = SquaredDistanceToBox(a, h);
    for (size_t k = 0; k + 1 < count; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        if (t1 <= t0) continue;
        // Which side of each slab the piece lies on fixes the quadratic sum (c + t·d)² over the axes.
        const btVector3 mid = a + d * ((t0 + t1) * 0.5f);
        btScalar quadratic = 0, linear = 0;
        for (int i = 0; i < 3; ++i) {
            if (mid[i] > h[i] || mid[i] < -h[i]) {
                const btScalar c = a[i] - (mid[i] > h[i] ? h[i] : -h[i]);
                quadratic += d[i] * d[i];
                linear += c * d[i];
            }
        }
        const btScalar t = quadratic > 0 ? Clamp(-linear / quadratic, t0, t1) : t0;
        const btScalar value = SquaredDistanceToBox(a + d * t, h);
        if (value < best) {
            best = value;
            bestT = t;
        }
    }
    return bestT;
}

// The segment crosses the core box: the shortest way out over the separating axes of a segment and a
// box (the three face normals, and each box axis crossed with the segment).
CapsuleBoxHit Penetration(const btVector3& a, const btVector3& b, const btVector3& h) {
    const btVector3 d = b - a;
    CapsuleBoxHit out;
    btScalar best = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        for (const btScalar side : {btScalar(1), btScalar(-1)}) {
            // How far the segment's deepest end lies below the face on this side.
            const bool aDeeper = side * a[i] <= side * b[i];
            const btVector3& deepest = aDeeper ? a : b;
            const btScalar depth = h[i] - side * deepest[i];
            if (depth < best) {
                best = depth;
                out.normal.setZero();
                out.normal[i] = side;
                out.pointOnBox = deepest;
                out.pointOnBox[i] = side * h[i];
            }
        }
    }
    const btScalar dd = d.length2();
    for (int i = 0; i < 3; ++i) {
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        btVector3 n = d.cross(axis);
        const btScalar len2 = n.length2();
        if (len2 <= dd * 1e-8f) continue;  // the segment runs along this box axis
        n /= std::sqrt(len2);
        const btScalar extent = std::abs(n.x()) * h.x() + std::abs(n.y()) * h.y() + std::abs(n.z()) * h.z();
        const btScalar along = n.dot(a);  // the same for every point of the segment
        for (const btScalar side : {btScalar(1), btScalar(-1)}) {
            const btScalar depth = extent - side * along;
            if (depth >= best) continue;
            best = depth;
            out.normal = n * side;
            // The box edge along axis i furthest toward the normal, at its point nearest the segment.
            btVector3 edge;
            for (int j = 0; j < 3; ++j) edge[j] = out.normal[j] >= 0 ? h[j] : -h[j];
            edge[i] = 0;
            const btVector3 w = a - edge;
            const btScalar u = (dd * w[i] - d[i] * d.dot(w)) / (dd - d[i] * d[i]);
            edge[i] = Clamp(u, -h[i], h[i]);
            out.pointOnBox = edge;
        }
    }
    out.distance = -best;
    return out;
}

// Whether the segment lies wholly beyond one of the core box's slabs by more than `reach` (and a
// millimetre, so that rounding never decides otherwise than the full search would). Many pairs whose
// bounds overlap are plainly apart by this test alone.
bool Apart(const btVector3& a, const btVector3& b, const btVector3& core, btScalar reach) {
    for (int i = 0; i < 3; ++i) {
        const btScalar limit = std::max(core[i], btScalar(0)) + reach + 1e-3f;
        if (std::min(a[i], b[i]) > limit || std::max(a[i], b[i]) < -limit) return true;
    }
    return false;
}

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {}

    ~CapsuleBoxAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
        // The manifold keeps the capsule as its first body, so the box's normal points toward body 0.
        if (!manifold_)
            manifold_ = m_dispatcher->getNewManifold(capsuleWrap->getCollisionObject(),
                                                     boxWrap->getCollisionObject());
        result->setPersistentManifold(manifold_);

        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btTransform toBox = boxPose.inverseTimes(capsuleWrap->getWorldTransform());
        btVector3 half(0, 0, 0);
        half[capsule->getUpAxis()] = capsule->getHalfHeight();
        const btVector3 a = toBox(half), b = toBox(-half);
        const btScalar radius = capsule->getRadius(), margin = box->getMargin();
        const btVector3& core = box->getHalfExtentsWithoutMargin();
        const btScalar threshold =
            manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
        if (Apart(a, b, core, radius + margin + threshold)) {
            result->refreshContactPoints();
            return;
        }
        const CapsuleBoxHit hit = CapsuleBoxContact(a, b, radius, core, margin);
        if (hit.distance < threshold) {
            result->addContactPoint(boxPose.getBasis() * hit.normal, boxPose(hit.pointOnBox), hit.distance);
            // A capsule lying along a face rests on both ends. The general search finds one point a step,
            // and on that one point a lone capsule rolls off by itself before the manifold holds both.
            for (const btVector3& end : {a, b}) {
                const CapsuleBoxHit e = CapsuleBoxContact(end, end, radius, core, margin);
                if (e.distance < threshold && e.normal.dot(hit.normal) > kSameFace &&
                    (e.pointOnBox - hit.pointOnBox).length2() > threshold * threshold)
                    result->addContactPoint(boxPose.getBasis() * e.normal, boxPose(e.pointOnBox), e.distance);
            }
        }
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // fast bodies are swept by the dynamics world itself
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
            return new (memory) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
        }
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;
};

}  // namespace

CapsuleBoxHit CapsuleBoxContact(const btVector3& a, const btVector3& b, btScalar radius,
                                const btVector3& core, btScalar margin) {
    const btVector3 h(std::max(core.x(), btScalar(0)), std::max(core.y(), btScalar(0)),
                      std::max(core.z(), btScalar(0)));
    const btVector3 d = b - a;
    // A point (a capsule's end) is its own nearest point.
    const btVector3 nearest = a + d * (d.isZero() ? btScalar(0) : NearestOnSegment(a, d, h));
    const btVector3 onCore = ClampToBox(nearest, h);
    const btVector3 gap = nearest - onCore;
    const btScalar distance = gap.length();
    CapsuleBoxHit hit;
    if (distance > kCoreTouch) {
        hit.normal = gap / distance;
        hit.pointOnBox = onCore;
        hit.distance = distance;
    } else {
        hit = Penetration(a, b, h);
    }
    // From the cores to the rounded shapes.
    hit.pointOnBox += hit.normal * margin;
    hit.distance -= radius + margin;
    return hit;
}

void RegisterCapsuleBoxContacts(btCollisionDispatcher& dispatcher) {
    static CapsuleBoxAlgorithm::CreateFunc capsuleFirst(false);
    static CapsuleBoxAlgorithm::CreateFunc boxFirst(true);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleFirst);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxFirst);
}

}  // namespace engine::detail
