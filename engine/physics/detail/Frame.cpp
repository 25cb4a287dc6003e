/*
 * Works out the world frames of transforms by composing them down the parent chain, and caches
 * them in an open-addressed hash table keyed by transform pointer. EntryOf finds or builds an
 * entry, recursing into the parents first, and ToLocal adds the inverse when it is first needed.
 * Cached entries are not checked against their transforms again, so after a transform moves, Clear
 * must run before its new pose shows.
 */
#include "engine/physics/detail/Frame.h"

#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"

namespace engine::detail {

// The matrix is compared bit for bit, so 0 and -0 count as different.
bool Frame::operator==(const Frame& o) const {
    return std::memcmp(m, o.m, sizeof m) == 0 && t == o.t && q == o.q;
}

Frame Frame::Child(Vec3 lp, Quat lr, Vec3 ls, bool isRoot) const {
    // Rotation matrix of lr (normalised, as Transform stores it), scaled per column by ls.
    const float x = lr.x, y = lr.y, z = lr.z, w = lr.w;
    const float r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                        2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                        2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
    const float s[3] = {ls.x, ls.y, ls.z};
    Frame out;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float sum = 0;
            for (int k = 0; k < 3; ++k) sum += m[row * 3 + k] * r[k * 3 + col];
            // Scale multiplies whole columns, so it acts along the child's own axes before
            // rotation: ls of (2, 1, 1) doubles only the first column.
            out.m[row * 3 + col] = sum * s[col];
        }
    out.t = Apply(lp);
    // A root keeps lr exactly, without rounding from a product. Further down, normalising stops
    // error building up along the chain. Scale never enters q.
    out.q = isRoot ? lr : (q * lr).Normalized();
    return out;
}

void FrameCache::Clear() {
    // Advancing the stamp empties the table without touching its slots. Stamp 0 is kept for empty
    // slots, and after a wrap old stamps could match again.
    if (++stamp_ == 0) {  // wrapped: forget every slot for real
        for (Entry& e : slots_) e.stamp = 0;
        stamp_ = 1;
    }
    used_ = 0;
    last_ = nullptr;
}

// Returns the slot holding t, or the free one where it belongs. The mask needs a power-of-two
// size, and the probe ends only because EntryOf keeps free slots in the table.
FrameCache::Entry& FrameCache::Slot(const Transform* t) {
    const size_t mask = slots_.size() - 1;
    size_t i = (reinterpret_cast<uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull >> 40 & mask;
    while (slots_[i].stamp == stamp_ && slots_[i].key != t) i = (i + 1) & mask;
    return slots_[i];
}

void FrameCache::Grow() {
    // last_ points into the old array, which is about to go.
    last_ = nullptr;
    std::vector<Entry> old(slots_.size() * 2);
    old.swap(slots_);
    used_ = 0;
    for (Entry& e : old)
        if (e.stamp == stamp_) {
            Entry& slot = Slot(e.key);
            slot = e;
            ++used_;
        }
}

FrameCache::Entry& FrameCache::EntryOf(const Transform* t) {
    if (last_ && last_->key == t && last_->stamp == stamp_) return *last_;
    if (Entry& e = Slot(t); e.stamp == stamp_) return *(last_ = &e);
    Frame frame;
    if (t) {
        const Transform* parent = t->parent();
        // Copied by value, because the recursion may grow the table. For the same reason the slot
        // for t is looked up again below.
        const Frame base = parent ? EntryOf(parent).frame : IdentityFrame();
        frame = base.Child(t->localPosition(), t->localRotation(), t->localScale(), parent == nullptr);
    }
    // Keeps the table at most half full: with 16 slots the eighth entry fits, and the ninth
    // doubles the table first.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Entry& e = Slot(t);
    e.key = t;
    e.stamp = stamp_;
    // A reused slot may still carry an inverse from before the last Clear.
    e.hasInverse = false;
    e.frame = frame;
    ++used_;
    return *(last_ = &e);
}

InverseFrame InverseFrame::Of(const Frame& frame) {
    const float* a = frame.m;
    const float det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                      a[2] * (a[3] * a[7] - a[4] * a[6]);
    // A frame squashed almost flat gets a zero matrix instead of huge or infinite values. A
    // uniform scale of 2 has determinant 8, so the diagonal becomes 4 / 8 = 0.5.
    const float inv = std::abs(det) > 1e-12f ? 1.0f / det : 0.0f;
    InverseFrame out;
    float* b = out.m;
    b[0] = (a[4] * a[8] - a[5] * a[7]) * inv;
    b[1] = (a[2] * a[7] - a[1] * a[8]) * inv;
    b[2] = (a[1] * a[5] - a[2] * a[4]) * inv;
    b[3] = (a[5] * a[6] - a[3] * a[8]) * inv;
    b[4] = (a[0] * a[8] - a[2] * a[6]) * inv;
    b[5] = (a[2] * a[3] - a[0] * a[5]) * inv;
    b[6] = (a[3] * a[7] - a[4] * a[6]) * inv;
    b[7] = (a[1] * a[6] - a[0] * a[7]) * inv;
    b[8] = (a[0] * a[4] - a[1] * a[3]) * inv;
    // The frame's own origin is kept as it is, not inverted.
    out.t = frame.t;
    return out;
}

Vec3 FrameCache::ToLocal(const Transform* parent, Vec3 world) {
    Entry& e = EntryOf(parent);
    if (!e.hasInverse) {
        e.inverse = InverseFrame::Of(e.frame);
        e.hasInverse = true;
    }
    return e.inverse.Apply(world);
}

}  // namespace engine::detail
