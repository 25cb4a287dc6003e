// The broadphase of a physics world of tens to a few hundred proxies: a flat list of bounds, each grown
// beyond its object so that small moves keep it, and pairs made afresh only for the proxies that left
// theirs (when many did, against those near them along x only). Ray and box queries test every proxy's
// grown bounds, so they find all a tree would.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::detail {

class FlatBroadphase final : public btBroadphaseInterface {
public:
    FlatBroadphase();
    ~FlatBroadphase() override;
    FlatBroadphase(const FlatBroadphase&) = delete;
    FlatBroadphase& operator=(const FlatBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    // aabbMin and aabbMax: the bounds of a shape cast along the ray, relative to its centre.
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    // Pairs for the proxies that left their bounds since the last call; pairs whose bounds parted go.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    struct Bounds {
        btVector3 min, max;
    };
    struct Proxy : btBroadphaseProxy {
        using btBroadphaseProxy::btBroadphaseProxy;
        int index = 0;         // in proxies_ and bounds_
        long pairedIn = -1;    // the round of pairing that last paired it afresh
        bool waiting = false;  // left its bounds since it was last paired
        bool wide = false;     // in wide_
    };
    class PartedPairs;

    static Proxy& Own(btBroadphaseProxy* proxy) { return *static_cast<Proxy*>(proxy); }
    // New pairs of the waiting proxies: against every proxy, or, for many, against those near along x.
    void PairWaitingWithAll();
    void PairWaitingAlongX();
    // A pair for p (its bounds given) and other if their layers and bounds meet and they have not met in
    // this round.
    void Meet(Proxy& p, const Bounds& bounds, Proxy& other);
    // The first in byX_ whose bounds start at x or after.
    int FirstFrom(btScalar x) const;
    // New grown bounds around the proxy's own, longer on the side it moves to.
    void Grow(Proxy& p, const btVector3& aabbMin, const btVector3& aabbMax);

    btHashedOverlappingPairCache pairs_;
    btAlignedObjectArray<Proxy*> proxies_;
    btAlignedObjectArray<Bounds> bounds_;   // grown bounds, by proxy index
    btAlignedObjectArray<Proxy*> byX_;      // by the low x of their bounds, as of the last pairing
    btAlignedObjectArray<Proxy*> wide_;     // those too wide along x to be found by their place in byX_
    btAlignedObjectArray<Proxy*> waiting_;  // to pair afresh
    int nextId_ = 1;
    long round_ = 0;
};

}  // namespace engine::detail
