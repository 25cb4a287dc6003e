/*
 * Keeps tweens in reusable slots and advances them once per Update. Make fills a slot with
 * closures that hide the value type, so the rest of the manager deals only in progress from 0 to
 * 1. A Tween handle names a slot and a generation, and Find rejects it once that slot has ended or
 * been reused. Natural ends, kills and lost targets all go through Finish, which frees the slot
 * before it runs any callback.
 */
#include "engine/sched/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Picks the blend by type at compile time. For int, 0 to 10 at t = 0.26 gives 2.6, written as 3;
// halves round away from zero.
template <class T>
T Interpolate(const T& a, const T& b, float t) {
    if constexpr (std::is_same_v<T, float>) {
        return LerpF(a, b, t);
    } else if constexpr (std::is_same_v<T, int>) {
        // In double, so that the whole range of int is exact, and to the nearest integer.
        return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
    } else if constexpr (std::is_same_v<T, Quat>) {
        return Slerp(a, b, t);
    } else {
        return Lerp(a, b, t);
    }
}

}  // namespace

bool Tween::IsActive() const { return manager_ && manager_->Find(index_, generation_) != nullptr; }

// Swaps the two ends and writes the new start to the target at once, without waiting for Update.
// On an ended tween this and the other setters do nothing.
Tween& Tween::From() {
    if (auto* e = manager_ ? manager_->Find(index_, generation_) : nullptr) e->swapToFrom();
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> done) {
    if (auto* e = manager_ ? manager_->Find(index_, generation_) : nullptr) e->onComplete = std::move(done);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* e = manager_ ? manager_->Find(index_, generation_) : nullptr) e->ease = ease;
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* e = manager_ ? manager_->Find(index_, generation_) : nullptr) manager_->Finish(*e, complete);
}

TweenManager::Entry* TweenManager::Find(uint32_t index, uint32_t generation) {
    if (index >= entries_.size()) return nullptr;
    Entry& e = entries_[index];
    return e.active && e.generation == generation ? &e : nullptr;
}

const TweenManager::Entry* TweenManager::Find(uint32_t index, uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(index, generation);
}

template <class T>
Tween TweenManager::Make(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    // Read before the slot is reset, and one higher than the last use, so handles to the slot's
    // former tween stop matching.
    const uint32_t generation = e.generation + 1;
    e = Entry{};
    e.index = index;
    e.generation = generation;
    e.active = true;
    // Inserted in place rather than appended, because Finish finds the slot again by binary
    // search.
    active_.insert(std::lower_bound(active_.begin(), active_.end(), index), index);
    e.duration = duration;
    // Update skips a tween in the frame that created it, so its first step comes a frame later.
    e.createdFrame = Time::frameCount();
    // Start and end live in a shared box so From() can swap them after creation.
    struct Range {
        T start, end;
    };
    // The getter is read once, here: changes made to the value by others later on do not move the
    // start.
    auto range = std::make_shared<Range>(Range{get(), end});
    // Writes the stored end itself at the finish, so interpolation rounding cannot leave the value
    // slightly off.
    e.apply = [range, set](float t) { set(t >= 1.0f ? range->end : Interpolate(range->start, range->end, t)); };
    e.swapToFrom = [range, set] {
        std::swap(range->start, range->end);
        set(range->start);
    };
    return Tween(this, index, generation);
}

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Make<float>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    return Make<int>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return Make<Vec3>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return Make<Color>(std::move(get), std::move(set), end, duration);
}

Tween TweenManager::Move(Transform& target, Vec3 end, float duration) {
    Ref<Transform> t(target);
    Tween tween = Make<Vec3>([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, end, duration);
    Bind(tween, target);
    return tween;
}

Tween TweenManager::LocalMoveY(Transform& target, float end, float duration) {
    Ref<Transform> t(target);
    Tween tween = Make<float>(
        [t] { return t->localPosition().y; },
        [t](float y) {
            // Reads the position afresh at each step, so x and z can be changed by others while
            // the height is animated.
            Vec3 p = t->localPosition();
            p.y = y;
            t->SetLocalPosition(p);
        },
        end, duration);
    Bind(tween, target);
    return tween;
}

Tween TweenManager::Rotate(Transform& target, Quat end, float duration) {
    Ref<Transform> t(target);
    Tween tween = Make<Quat>([t] { return t->rotation(); }, [t](Quat q) { t->SetRotation(q); }, end, duration);
    Bind(tween, target);
    return tween;
}

Tween TweenManager::Scale(Transform& target, Vec3 end, float duration) {
    Ref<Transform> t(target);
    Tween tween = Make<Vec3>([t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, end, duration);
    Bind(tween, target);
    return tween;
}

// Holds the target weakly, so a tween does not extend its life. Does nothing if the tween has
// already ended; KillAll passes over tweens that were never bound.
void TweenManager::Bind(const Tween& tween, const Object& target) {
    if (auto* e = Find(tween.index_, tween.generation_)) {
        e->target = target.LifeBlock();
        e->bound = true;
    }
}

void TweenManager::KillAll(const Object& target, bool complete) {
    for (auto& e : entries_) {
        if (!e.active || !e.bound) continue;
        const auto life = e.target.lock();
        if (life && life->target == &target) Finish(e, complete);
    }
}

size_t TweenManager::ActiveCount() const { return active_.size(); }

void TweenManager::Finish(Entry& e, bool complete) {
    if (!e.active) return;
    // Cleared first, so a Kill of this tween from the callbacks below finds nothing to end.
    e.active = false;
    active_.erase(std::lower_bound(active_.begin(), active_.end(), e.index));
    // Moved out because the slot goes back to free_ before the callbacks run: a completion that
    // starts a new tween may be given this very slot, and e then describes that one.
    auto apply = std::move(e.apply);
    auto done = std::move(e.onComplete);
    e.swapToFrom = nullptr;
    free_.push_back(e.index);
    if (complete) {
        Guarded("tween step", [&] { apply(1.0f); });
        if (done) Guarded("tween completion", done);
    }
}

void TweenManager::Update(float dt) {
    // The tweens running now, in slot order; steps may end or start others, so each is checked again.
    stepping_.assign(active_.begin(), active_.end());
    for (const uint32_t i : stepping_) {
        Entry& e = entries_[i];
        // The frame check also covers a slot that was freed and reused during this pass: it is
        // still in stepping_, but its new tween must not advance yet.
        if (!e.active || e.createdFrame >= Time::frameCount()) continue;
        if (e.bound) {
            // Checked before the step so that a tween whose target is gone ends without another
            // write or its completion callback.
            const auto life = e.target.lock();
            if (!life || !life->target) {
                Finish(e, false);
                continue;
            }
        }
        e.elapsed += dt;
        // A duration of zero or less finishes on the first step and avoids the division. With
        // duration 2 and elapsed 0.5, progress is 0.25 before easing.
        const float progress = e.duration <= 0 ? 1.0f : Clamp01(e.elapsed / e.duration);
        if (progress >= 1.0f) {
            Finish(e, true);
        } else if (!Guarded("tween step", [&] { e.apply(Evaluate(e.ease, progress)); })) {
            Finish(e, false);
        }
    }
}

}  // namespace engine
