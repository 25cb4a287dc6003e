#include "engine/physics/detail/Broadphase.h"

#include <LinearMath/btAabbUtil2.h>

namespace engine::detail {
namespace {

// How far grown bounds reach beyond their object on every side; ahead of a moving one they reach half
// its size further, so that a limb swinging on keeps them for a step or two.
constexpr btScalar kMargin = 0.05f;
constexpr btScalar kAhead = 0.5f;
// Bounds wider than this along x are paired with everything directly rather than found by their place
// along x.
constexpr btScalar kWide = 2;
// Up to this many proxies to pair afresh, each is tested against all; more are found along x.
constexpr int kFewWaiting = 16;

bool Overlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
    return aMin.x() <= bMax.x() && bMin.x() <= aMax.x() && aMin.y() <= bMax.y() && bMin.y() <= aMax.y() &&
           aMin.z() <= bMax.z() && bMin.z() <= aMax.z();
}

bool Inside(const btVector3& min, const btVector3& max, const btVector3& outerMin,
            const btVector3& outerMax) {
    return outerMin.x() <= min.x() && outerMin.y() <= min.y() && outerMin.z() <= min.z() &&
           max.x() <= outerMax.x() && max.y() <= outerMax.y() && max.z() <= outerMax.z();
}

}  // namespace

// The pairs of this round's freshly paired proxies whose grown bounds no longer meet.
class FlatBroadphase::PartedPairs final : public btOverlapCallback {
public:
    explicit PartedPairs(const FlatBroadphase& broadphase) : broadphase_(broadphase) {}
    bool processOverlap(btBroadphasePair& pair) override {
        const Proxy& a = Own(pair.m_pProxy0);
        const Proxy& b = Own(pair.m_pProxy1);
        if (a.pairedIn != broadphase_.round_ && b.pairedIn != broadphase_.round_) return false;
        const Bounds& ba = broadphase_.bounds_[a.index];
        const Bounds& bb = broadphase_.bounds_[b.index];
        return !Overlap(ba.min, ba.max, bb.min, bb.max);
    }

private:
    const FlatBroadphase& broadphase_;
};

FlatBroadphase::FlatBroadphase() = default;

FlatBroadphase::~FlatBroadphase() {
    for (int i = 0; i < proxies_.size(); ++i) delete proxies_[i];
}

btBroadphaseProxy* FlatBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                               void* userPtr, int collisionFilterGroup,
                                               int collisionFilterMask, btDispatcher*) {
    auto* p = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    p->m_uniqueId = nextId_++;
    p->index = proxies_.size();
    proxies_.push_back(p);
    byX_.push_back(p);
    bounds_.push_back(
        {aabbMin - btVector3(kMargin, kMargin, kMargin), aabbMax + btVector3(kMargin, kMargin, kMargin)});
    p->waiting = true;
    waiting_.push_back(p);
    return p;
}

void FlatBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    Proxy* p = &Own(proxy);
    pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
    if (p->waiting) waiting_.remove(p);
    if (p->wide) wide_.remove(p);
    // Out of the order along x, keeping the others' order.
    for (int at = byX_.findLinearSearch(p); at + 1 < byX_.size(); ++at) byX_[at] = byX_[at + 1];
    byX_.pop_back();
    const int last = proxies_.size() - 1;
    if (p->index != last) {
        proxies_[p->index] = proxies_[last];
        bounds_[p->index] = bounds_[last];
        proxies_[p->index]->index = p->index;
    }
    proxies_.pop_back();
    bounds_.pop_back();
    delete p;
}

void FlatBroadphase::Grow(Proxy& p, const btVector3& aabbMin, const btVector3& aabbMax) {
    Bounds& b = bounds_[p.index];
    const btVector3 margin(kMargin, kMargin, kMargin);
    const bool moving = Overlap(aabbMin, aabbMax, b.min, b.max);
    const btVector3 motion = aabbMin - p.m_aabbMin;
    const btVector3 ahead = (p.m_aabbMax - p.m_aabbMin) * kAhead;
    b.min = aabbMin - margin;
    b.max = aabbMax + margin;
    // Far from where it was, it was put there: no way to tell where it goes next.
    if (!moving) return;
    for (int axis = 0; axis < 3; ++axis) {
        if (motion[axis] < 0)
            b.min[axis] -= ahead[axis];
        else
            b.max[axis] += ahead[axis];
    }
}

void FlatBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher*) {
    Proxy& p = Own(proxy);
    const Bounds& b = bounds_[p.index];
    if (!Inside(aabbMin, aabbMax, b.min, b.max)) {
        Grow(p, aabbMin, aabbMax);
        if (!p.waiting) {
            p.waiting = true;
            waiting_.push_back(&p);
        }
    }
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
}

void FlatBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void FlatBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                             btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) {
    // The box the cast shape sweeps first, then the exact slab test of the ray against each bounds
    // grown by the shape.
    btVector3 sweptMin = rayFrom, sweptMax = rayFrom;
    sweptMin.setMin(rayTo);
    sweptMax.setMax(rayTo);
    sweptMin += aabbMin;
    sweptMax += aabbMax;
    for (int i = 0; i < proxies_.size(); ++i) {
        const Bounds& b = bounds_[i];
        if (!Overlap(sweptMin, sweptMax, b.min, b.max)) continue;
        const btVector3 grown[2] = {b.min - aabbMax, b.max - aabbMin};
        btScalar hit = 1;
        if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, grown, hit, 0,
                       callback.m_lambda_max))
            callback.process(proxies_[i]);
    }
}

void FlatBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
    for (int i = 0; i < proxies_.size(); ++i)
        if (Overlap(aabbMin, aabbMax, bounds_[i].min, bounds_[i].max)) callback.process(proxies_[i]);
}

void FlatBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (waiting_.size() == 0) return;
    ++round_;
    if (waiting_.size() <= kFewWaiting)
        PairWaitingWithAll();
    else
        PairWaitingAlongX();
    for (int w = 0; w < waiting_.size(); ++w) waiting_[w]->waiting = false;
    waiting_.resize(0);
    PartedPairs parted(*this);
    pairs_.processAllOverlappingPairs(&parted, dispatcher);
}

inline void FlatBroadphase::Meet(Proxy& p, const Bounds& bounds, Proxy& other) {
    // Layers that never meet (a ragdoll's own limbs among them) first: the filter bits are at hand,
    // the other's bounds are not.
    if (!(p.m_collisionFilterGroup & other.m_collisionFilterMask) ||
        !(other.m_collisionFilterGroup & p.m_collisionFilterMask))
        return;
    const Bounds& o = bounds_[other.index];
    // Itself, and those paired before it in this round, have met it already.
    if (Overlap(bounds.min, bounds.max, o.min, o.max) && other.pairedIn != round_)
        pairs_.addOverlappingPair(&p, &other);
}

void FlatBroadphase::PairWaitingWithAll() {
    for (int w = 0; w < waiting_.size(); ++w) {
        Proxy& p = *waiting_[w];
        p.pairedIn = round_;
        const Bounds bounds = bounds_[p.index];
        for (int i = 0; i < proxies_.size(); ++i) Meet(p, bounds, *proxies_[i]);
    }
}

void FlatBroadphase::PairWaitingAlongX() {
    // By the low x of their bounds: after a step's moves the list is nearly in order already.
    for (int i = 1; i < byX_.size(); ++i) {
        Proxy* p = byX_[i];
        const btScalar x = bounds_[p->index].min.x();
        int j = i;
        for (; j > 0 && bounds_[byX_[j - 1]->index].min.x() > x; --j) byX_[j] = byX_[j - 1];
        byX_[j] = p;
    }
    // The few wide ones (the water, a floor) are met by everything; the others reach no further back
    // along x than the widest of them.
    wide_.resize(0);
    btScalar widest = 0;
    for (int i = 0; i < bounds_.size(); ++i) {
        const btScalar width = bounds_[i].max.x() - bounds_[i].min.x();
        proxies_[i]->wide = width > kWide;
        if (proxies_[i]->wide)
            wide_.push_back(proxies_[i]);
        else
            widest = btMax(widest, width);
    }
    for (int w = 0; w < waiting_.size(); ++w) {
        Proxy& p = *waiting_[w];
        p.pairedIn = round_;
        const Bounds bounds = bounds_[p.index];
        for (int i = 0; i < wide_.size(); ++i) Meet(p, bounds, *wide_[i]);
        for (int i = FirstFrom(bounds.min.x() - widest); i < byX_.size(); ++i) {
            Proxy& other = *byX_[i];
            if (bounds_[other.index].min.x() > bounds.max.x()) break;
            if (!other.wide) Meet(p, bounds, other);
        }
    }
}

int FlatBroadphase::FirstFrom(btScalar x) const {
    int low = 0, high = byX_.size();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (bounds_[byX_[middle]->index].min.x() < x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void FlatBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin.setValue(0, 0, 0);
    aabbMax.setValue(0, 0, 0);
    for (int i = 0; i < bounds_.size(); ++i) {
        if (i == 0) {
            aabbMin = bounds_[i].min;
            aabbMax = bounds_[i].max;
        }
        aabbMin.setMin(bounds_[i].min);
        aabbMax.setMax(bounds_[i].max);
    }
}

}  // namespace engine::detail
