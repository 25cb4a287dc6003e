/*
 * Compares each step's manifolds with the pairs remembered from earlier steps and turns the
 * differences into events. Gather advances the step number, sends every manifold through Visit,
 * which creates or refreshes pairs and appends events and contacts, then ends the pairs that Visit
 * did not refresh. It has to run after the solver, because Visit reads the applied impulses and
 * final velocities. Events refer to contacts by range, and both lists last until the next Gather.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

namespace engine::detail {
namespace {

// A negative index or one past the end falls back to the first collider; only a proxy without
// colliders gives null.
Collider* ColliderAt(const Proxy& p, int index) {
    if (p.colliders.empty()) return nullptr;
    if (index >= 0 && static_cast<size_t>(index) < p.colliders.size())
        return p.colliders[static_cast<size_t>(index)];
    return p.colliders.front();
}

// A proxy of another kind borrows the rigid body of its bodyProxy; without one there is no body,
// and VelocityAfter reads as zero.
const btRigidBody* BodyOf(const Proxy& p) {
    if (p.kind == Proxy::Kind::Body) return p.rigid();
    return p.bodyProxy ? p.bodyProxy->rigid() : nullptr;
}

Vec3 VelocityAfter(const Proxy& p) {
    const btRigidBody* b = BodyOf(p);
    return b ? FromBt(b->getLinearVelocity()) : Vec3{};
}

float InverseMass(const Proxy& p) {
    const btRigidBody* b = p.kind == Proxy::Kind::Body ? p.rigid() : nullptr;  // a trigger pushes nothing
    return b ? b->getInvMass() : 0.0f;
}

}  // namespace

// The same key comes out whichever way round the two are passed: ids 3 and 7 both give (7 << 32) |
// 3. Ids must fit in 32 bits for keys to stay unique.
uint64_t ContactTracker::Key(const Proxy& a, const Proxy& b) {
    const uint64_t lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
    return (hi << 32) | lo;
}

void ContactTracker::Gather(btDispatcher& dispatcher) {
    // Advanced first, so the first step is 1 and a fresh pair's eventStep of 0 cannot pass for the
    // current step.
    ++step_;
    events_.clear();
    contacts_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) Visit(*dispatcher.getManifoldByIndexInternal(i));

    // Pairs not seen this step have ended.
    ended_.clear();
    // Keys are collected first because erasing inside this loop would invalidate its iterator.
    // Sorting them then gives the exits an order that does not depend on the hash map's.
    for (auto& [key, pair] : pairs_)
        if (pair.seenStep != step_) ended_.push_back(key);
    std::sort(ended_.begin(), ended_.end());
    for (uint64_t key : ended_) {
        auto it = pairs_.find(key);
        const Pair& pair = it->second;
        if (pair.touching && pair.trigger) {
            ContactEvent e{ContactEvent::Type::TriggerExit, pair.colliderA, pair.colliderB};
            events_.push_back(std::move(e));
        }
        pairs_.erase(it);
    }
}

void ContactTracker::Visit(btPersistentManifold& manifold) {
    const int points = manifold.getNumContacts();
    if (points == 0) return;
    Proxy* p0 = ProxyOf(manifold.getBody0());
    Proxy* p1 = ProxyOf(manifold.getBody1());
    if (!p0 || !p1) return;

    float nearest = 1e30f;
    for (int k = 0; k < points; ++k) nearest = std::min(nearest, manifold.getContactPoint(k).getDistance());
    if (nearest > kApart) return;

    // Pairs are kept with the lower id first; flip the manifold's view when its body 0 is the other one.
    const bool flip = p0->id > p1->id;
    Proxy* a = flip ? p1 : p0;
    Proxy* b = flip ? p0 : p1;
    const uint64_t key = Key(*a, *b);
    auto it = pairs_.find(key);
    if (it == pairs_.end()) {
        // At 4 mm a new pair is dropped here, while a known one goes on to have seenStep refreshed
        // and so stays alive.
        if (nearest > kTouching) return;  // close but not touching: nothing to remember yet
        Pair fresh;
        fresh.a = a;
        fresh.b = b;
        fresh.trigger = a->trigger || b->trigger;
        const btManifoldPoint& first = manifold.getContactPoint(0);
        // m_index0 belongs to the manifold's body 0, so the indices swap along with the proxies.
        // The first point's colliders then stand for the pair in all its later events.
        fresh.colliderA = Ref<Collider>(ColliderAt(*a, flip ? first.m_index1 : first.m_index0));
        fresh.colliderB = Ref<Collider>(ColliderAt(*b, flip ? first.m_index0 : first.m_index1));
        it = pairs_.emplace(key, std::move(fresh)).first;
    }
    Pair& pair = it->second;
    pair.seenStep = step_;
    if (pair.eventStep == step_) return;  // a second manifold of the same pair

    if (!pair.touching) {
        if (nearest > kTouching) return;
        pair.touching = true;
        pair.eventStep = step_;
        if (pair.trigger) {
            events_.push_back({ContactEvent::Type::TriggerEnter, pair.colliderA, pair.colliderB});
            return;
        }
        ContactEvent e{ContactEvent::Type::CollisionEnter, pair.colliderA, pair.colliderB};
        // A start index rather than a pointer, since contacts_ may reallocate as it grows. With 5
        // contacts already stored and 3 points here, first is 5 and count is 3.
        e.first = static_cast<uint32_t>(contacts_.size());
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& cp = manifold.getContactPoint(k);
            RawContact c;
            c.point = (FromBt(cp.getPositionWorldOnA()) + FromBt(cp.getPositionWorldOnB())) * 0.5f;
            // Bullet's normal points from body 1 toward body 0.
            c.normal = flip ? -FromBt(cp.m_normalWorldOnB) : FromBt(cp.m_normalWorldOnB);
            c.distance = cp.getDistance();
            c.colliderA = Ref<Collider>(ColliderAt(*a, flip ? cp.m_index1 : cp.m_index0));
            c.colliderB = Ref<Collider>(ColliderAt(*b, flip ? cp.m_index0 : cp.m_index1));
            contacts_.push_back(std::move(c));
        }
        e.count = static_cast<uint32_t>(contacts_.size()) - e.first;
        // The velocities the two bodies met with: after the step, less what the contact impulses did.
        float impulse = 0;
        Vec3 normal;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& cp = manifold.getContactPoint(k);
            impulse += cp.getAppliedImpulse();
            normal += FromBt(cp.m_normalWorldOnB);
        }
        normal = (flip ? -normal : normal).Normalized();  // from b toward a
        // The impulse pushed a along the normal and b against it, hence the opposite signs. If a
        // has inverse mass 0.5, took an impulse of 10 and is now at rest, it arrived at 5 against
        // the normal. Friction impulses are not taken out.
        e.velocityA = VelocityAfter(*a) - normal * (impulse * InverseMass(*a));
        e.velocityB = VelocityAfter(*b) + normal * (impulse * InverseMass(*b));
        events_.push_back(std::move(e));
        return;
    }
    // A solid pair that is already touching reports nothing more; its refreshed seenStep is all
    // that matters.
    if (pair.trigger) {
        pair.eventStep = step_;
        events_.push_back({ContactEvent::Type::TriggerStay, pair.colliderA, pair.colliderB});
    }
}

// Must run while the proxy is still alive, since pairs hold plain pointers to it. Left in place, a
// touching trigger pair would report an exit at the next Gather. Events already gathered stay.
void ContactTracker::Forget(const Proxy& proxy) {
    std::erase_if(pairs_,
                  [&](const auto& entry) { return entry.second.a == &proxy || entry.second.b == &proxy; });
}

size_t ContactTracker::touchingPairs() const {
    return static_cast<size_t>(
        std::count_if(pairs_.begin(), pairs_.end(), [](const auto& e) { return e.second.touching; }));
}

}  // namespace engine::detail
