// The tween manager: animates a number (float, or an integer rounded to the nearest at every step) through
// a getter and a setter, or a transform's position, local height, rotation (the shortest way) or scale, to or from a value, in game time, with a completion
// callback and a kill that does not complete. A tween on a destroyed target ends silently. Tweens keep
// running while their target is deactivated.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/sched/Ease.h"

namespace engine {

class Transform;
class TweenManager;

// Generation-checked handle of a tween; a finished or killed tween reads as inactive.
class Tween {
public:
    Tween() = default;
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Starts from `value` instead of going to it: the target jumps to the value and tweens back.
    Tween& From();
    Tween& OnComplete(std::function<void()> done);
    Tween& SetEase(Ease ease);
    // Ends the tween; with complete = true it first jumps to the end and runs the completion callback.
    void Kill(bool complete = false);

private:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0, generation_ = 0;
};

class TweenManager {
public:
    Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween To(std::function<int()> get, std::function<void(int)> set, int end, float duration);
    Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
    Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    Tween Move(Transform& target, Vec3 end, float duration);        // world position
    Tween LocalMoveY(Transform& target, float end, float duration);  // local height
    Tween Rotate(Transform& target, Quat end, float duration);      // world rotation, shortest way
    Tween Scale(Transform& target, Vec3 end, float duration);       // local scale
    // Binds a tween to an object so that it ends silently once the object is destroyed.
    void Bind(const Tween& tween, const Object& target);

    // Kills every tween bound to the target.
    void KillAll(const Object& target, bool complete = false);
    size_t ActiveCount() const;

    // Frame phase: advances every tween by dt game seconds.
    void Update(float dt);

private:
    friend class Tween;
    struct Entry {
        uint32_t index = 0;
        uint32_t generation = 0;
        bool active = false;
        float duration = 0, elapsed = 0;
        long long createdFrame = 0;
        Ease ease = kDefaultEase;
        // Applies progress in [0, 1]; at exactly 1 it writes the end value itself.
        std::function<void(float)> apply;
        std::function<void()> swapToFrom;
        std::function<void()> onComplete;
        std::weak_ptr<Life> target;
        bool bound = false;
    };
    template <class T>
    Tween Make(std::function<T()> get, std::function<void(T)> set, T end, float duration);
    Entry* Find(uint32_t index, uint32_t generation);
    const Entry* Find(uint32_t index, uint32_t generation) const;
    void Finish(Entry& e, bool complete);

    std::deque<Entry> entries_;
    std::vector<uint32_t> free_;
    // Slots of the running tweens, ascending, so a frame visits only those; and the copy a frame walks.
    std::vector<uint32_t> active_;
    std::vector<uint32_t> stepping_;
};

}  // namespace engine
