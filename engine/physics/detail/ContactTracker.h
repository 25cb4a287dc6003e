// Turns Bullet's contact manifolds after a step into contact events: a pair of collision objects starts
// touching when its nearest point is within 1 mm, and stops when no point is left within 1 cm (so a
// resting contact never flickers). Solid pairs report collision enter at the start; pairs with a trigger
// report trigger enter at the start, stay on each later step, exit at the end. Each at most once per
// pair and step. Events keep handles, so a collider destroyed before dispatch simply drops out.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/Proxy.h"

namespace engine::detail {

struct RawContact {
    Vec3 point;
    Vec3 normal;  // pointing from b toward a
    float distance = 0;
    Ref<Collider> colliderA, colliderB;
};

struct ContactEvent {
    enum class Type : uint8_t { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };
    Type type;
    Ref<Collider> a, b;
    uint32_t first = 0, count = 0;  // range in contacts() (collision enter only)
    Vec3 velocityA, velocityB;      // as the two bodies met
};

class ContactTracker {
public:
    static constexpr float kTouching = 0.001f;
    static constexpr float kApart = 0.01f;

    // Reads every manifold of the step just taken; events() then lists what changed, in manifold order,
    // followed by the ends in pair order.
    void Gather(btDispatcher& dispatcher);
    // The proxy leaves the world for good: its pairs end without events.
    void Forget(const Proxy& proxy);

    const std::vector<ContactEvent>& events() const { return events_; }
    const std::vector<RawContact>& contacts() const { return contacts_; }
    size_t touchingPairs() const;

private:
    struct Pair {
        Proxy* a = nullptr;
        Proxy* b = nullptr;
        Ref<Collider> colliderA, colliderB;
        bool trigger = false;
        bool touching = false;
        uint64_t seenStep = 0;   // last step with a point within kApart
        uint64_t eventStep = 0;  // last step that reported this pair
    };
    static uint64_t Key(const Proxy& a, const Proxy& b);
    void Visit(btPersistentManifold& manifold);

    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<ContactEvent> events_;
    std::vector<RawContact> contacts_;
    std::vector<uint64_t> ended_;
    uint64_t step_ = 0;
};

}  // namespace engine::detail
