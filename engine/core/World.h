// The world: every scene object, the lifecycle of every component, and the one function that spells out
// the frame order. Structural changes requested during iteration (destroy at the end of the frame) are
// applied at one point; destroy-now happens at once and is safe during iteration.
//
// Frame order: input; fixed steps of 0.02 s for the accumulated time (component fixed steps, physics
// step, contact callbacks); per-frame steps; work posted from other threads; timed sequences resume;
// delayed calls; tweens; animation; late per-frame steps; rendering; end-of-frame waits resume;
// end-of-frame destroys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/sched/Scheduler.h"
#include "engine/sched/Tweens.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code reaches through static finds; the most recently made one.
    static World& Current();
    static bool HasCurrent();

    // A new active root object (or child of parent). Wakes its components as they are added unless a
    // load is in progress.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Copies the whole tree of `original` with every component and its field values, in its current state.
    // Handles inside the tree point at the copies; handles outside are kept. The copy is placed under
    // `parent` (root when nullptr) with the original's local placement.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    template <class T>
    T& Instantiate(const T& component, Transform* parent = nullptr) {
        GameObject& copy = Instantiate(component.gameObject(), parent);
        return *FindCounterpart<T>(component, copy);
    }

    // Destroyed at the end of this frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void Destroy(GameObject& object, float delay);
    // Destroyed at once: disable and destroy steps run, handles read as absent from now on.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    void DontDestroyOnLoad(GameObject& object);
    // Destroys every object not marked to survive loads (a scene change).
    void UnloadScene();

    // Loads are batches: objects made during one wake only when the batch ends, all wakes before any start.
    void BeginLoad();
    void EndLoad();

    // Active objects only, by name or by path "a/b".
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    Ref<T> FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_)
            if (auto found = root->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return {};
    }
    template <class T>
    std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        for (const auto& root : roots_)
            for (auto& r : root->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(r);
        return out;
    }
    // The first component, active or not, in the order of FindObjectsOfType, for which pred holds; no
    // list is made, so a search that stops early costs only what it walked.
    template <class Pred>
    Component* FindComponent(Pred&& pred) const {
        for (const Transform* root : roots_)
            if (Component* found = FindInTree(*root, pred)) return found;
        return nullptr;
    }
    const std::vector<Transform*>& roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    void AddSubsystem(Subsystem& subsystem);
    void RemoveSubsystem(Subsystem& subsystem);

    // Runs one frame of dt game seconds.
    void Frame(float dt);
    // Test clock: n frames of dt each.
    void Advance(int frames, float dt = 1.0f / 60.0f);

    void SendApplicationFocus(bool focused);

    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }

    // Step flags per component slot, kept dense so the frame loop touches only components that step.
    static constexpr uint8_t kSteps = 1;  // live and started
    static constexpr uint8_t kNoFixed = 2, kNoUpdate = 4, kNoLate = 8;
    // The base step ran: no component of this class has that step, so later ones are never called for it.
    void MarkStepless(const Component& c, uint8_t flag);

    // Called by the parts of an object when they change.
    void OnReparented(GameObject& object);
    void OnActiveChanged(GameObject& object);
    void OnComponentAdded(Component& component);
    void OnEnabledChanged(Component& component);

private:
    template <class T>
    static T* FindCounterpart(const T& component, const GameObject& copy);
    template <class Pred>
    static Component* FindInTree(const Transform& at, Pred& pred) {
        if (Component* found = at.gameObject().FindComponent(pred)) return found;
        for (const Transform* child : at.children())
            if (Component* found = FindInTree(*child, pred)) return found;
        return nullptr;
    }
    GameObject& NewObject(std::string name, Transform* parent);
    GameObject& CopyTree(const GameObject& original, Transform* parent, CloneScope& scope,
                         std::vector<std::pair<const GameObject*, GameObject*>>& pairs);
    void PrepareCopyLives(const GameObject& original, CloneScope& scope,
                          std::vector<std::shared_ptr<Life>>& lives);
    // Calls f with each child the object has now, in order.
    template <class F>
    void ForEachChild(const GameObject& object, F&& f);
    void RefreshActive(GameObject& object, bool parentActive);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void RunPendingStarts();
    void ApplyPendingDestroys();
    void DestroyTree(GameObject& object);
    void Bury(GameObject& object);
    void Step(void (Component::*step)(), uint8_t skipFlag, const std::vector<uint32_t>& steppers, const char* label);
    void SetStepFlags(size_t slot, uint8_t flags);
    void SyncSteps(const Component& c);
    void CompactComponents();
    void ReleaseSlot(Component& c);
    // Stops the sequences and cancels the delayed calls of a component being destroyed.
    void ForgetScheduled(const Component& c);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    // Every component in creation order; entries of destroyed ones are null until compacted.
    std::vector<Component*> components_;
    std::vector<uint8_t> stepFlags_;
    // Slots of the components that take each repeated step, ascending, kept in step with the flags.
    std::vector<uint32_t> fixedSteppers_, updateSteppers_, lateSteppers_;
    // The slots one step walks: a copy, since steps may change who steps.
    std::vector<uint32_t> stepping_;
    // Old slot to new while compacting; kept between compactions.
    std::vector<uint32_t> renumbered_;
    // The children lists of the walks in progress (activation, destruction), innermost last.
    std::vector<Transform*> walk_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // the starts being run; only RunPendingStarts touches it
    std::vector<Component*> pendingWake_;  // collected during a load batch
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<Subsystem*> subsystems_;
    // Destroyed objects and components stay allocated until the end of the frame, so a callback that
    // destroyed its own object can still return safely.
    std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    Scheduler scheduler_;
    TweenManager tweens_;
    double fixedAccumulator_ = 0;
    int loadDepth_ = 0;
    size_t releasedSlots_ = 0;  // null entries in components_, compacted away in bulk
};

template <class T>
T* World::FindCounterpart(const T& component, const GameObject& copy) {
    // The copy's root has the same components in the same order as the original's root.
    const auto& comps = component.gameObject().components();
    size_t index = 0;
    while (index < comps.size() && comps[index].get() != &component) ++index;
    return static_cast<T*>(copy.components()[index].get());
}

}  // namespace engine
