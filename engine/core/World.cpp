/*
 * Owns the scene's objects and takes their components through waking, enabling, starting, stepping
 * and destruction. Each registered component has a slot with a flag byte, and the flags decide
 * which of the sorted lists for fixed, update and late steps hold that slot. Component callbacks
 * run under a guard that logs exceptions; they may add, disable or destroy things, so the code
 * around them leans on copied lists and checks state again. Destroyed objects wait in graveyards
 * until the end of Frame, so pointers taken earlier in the frame stay readable.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {
World* current = nullptr;
// A long stall runs at most this many fixed steps in one frame, so the simulation cannot spiral.
constexpr int kMaxFixedStepsPerFrame = 8;
// The repeated steps each class was seen to lack (its base step ran), the same in every world: new
// components of the class are never called for them.
thread_local std::unordered_map<const std::type_info*, uint8_t> steplessByClass;

// Runs one callback and logs what it throws under the component's name, so a failing component
// does not stop the others.
template <class F>
void GuardedStep(Component& c, const char* label, F&& f) {
    try {
        f();
    } catch (...) {
        LogCaughtException(std::string(label) + " of " + c.DebugName(), std::current_exception());
    }
}
}  // namespace

template <class F>
void World::ForEachChild(const GameObject& go, F&& f) {
    // The children as they are now, though f may add or remove some; nested walks stack their lists
    // on the same buffer, so no walk allocates once it has grown.
    struct Unwind {
        std::vector<Transform*>& list;
        size_t begin;
        ~Unwind() { list.resize(begin); }
    } unwind{walk_, walk_.size()};
    const std::vector<Transform*>& children = go.transform_->children_;
    walk_.insert(walk_.end(), children.begin(), children.end());
    const size_t end = walk_.size();
    // Indexed afresh on each turn because a nested walk may reallocate walk_; the fixed end keeps
    // this walk to its own entries.
    for (size_t i = unwind.begin; i < end; ++i) f(walk_[i]->gameObject());
}

World::World() {
    current = this;
    // Game time counts from the making of the world.
    Time::time_ = Time::fixedTime_ = 0;
    Time::deltaTime_ = 0;
    Time::frameCount_ = 0;
}

// Taking the last root until none is left also covers roots that an OnDestroy creates meanwhile.
World::~World() {
    loadDepth_ = 0;
    while (!roots_.empty()) DestroyImmediate(roots_.back()->gameObject());
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    // A newer world may have become current, and its pointer must survive the end of this one.
    if (current == this) current = nullptr;
}

World& World::Current() {
    if (!current) throw MissingReferenceError("no world exists");
    return *current;
}

bool World::HasCurrent() { return current != nullptr; }

GameObject& World::NewObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *objects_.back();
    // Knowing its own index lets an object be removed from objects_ without a search, as Bury
    // does.
    go.index_ = objects_.size() - 1;
    auto transform = std::make_unique<Transform>();
    go.transform_ = transform.get();
    transform->owner_ = &go;
    if (parent) {
        transform->parent_ = parent;
        parent->children_.push_back(transform.get());
        go.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        roots_.push_back(transform.get());
    }
    // Room for the transform and the few components most objects get, added one by one.
    go.components_.reserve(4);
    go.components_.push_back(std::move(transform));
    OnComponentAdded(*go.transform_);
    return go;
}

GameObject& World::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent); }

// Gives the component a slot, with parallel entries in components_ and stepFlags_, then wakes it
// or queues it while a load is open. The initial flags hold just the steps its class is known to
// lack; SyncSteps adds kSteps once it is live and started.
void World::OnComponentAdded(Component& c) {
    c.slot_ = components_.size();
    components_.push_back(&c);
    const auto known = steplessByClass.find(&typeid(c));
    stepFlags_.push_back(known == steplessByClass.end() ? 0 : known->second);
    if (!c.owner_->activeInHierarchy_) return;  // wakes on first activation
    if (loadDepth_ > 0) {
        pendingWake_.push_back(&c);
    } else {
        Activate(c);
    }
}

// Calls Awake once, even for a disabled component, then OnEnable if it is enabled and not yet
// live. Repeating the call on a live component does nothing.
void World::Activate(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        GuardedStep(c, "Awake", [&] { c.Awake(); });
        // Awake may have destroyed the component or switched its object off; in the second case
        // OnEnable waits for the next activation.
        if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.live_) {
        // Set before the callback, so an OnEnable that disables its own component finds it live
        // and gets a matching OnDisable.
        c.live_ = true;
        SyncSteps(c);
        GuardedStep(c, "OnEnable", [&] { c.OnEnable(); });
        // A component disabled and enabled again before its start is still queued once, and a
        // started one is not queued again.
        if (!c.startQueued_ && !c.started_) {
            c.startQueued_ = true;
            pendingStart_.push_back(&c);
        }
    }
}

void World::Deactivate(Component& c) {
    if (!c.live_) return;
    // Cleared before OnDisable runs, so a nested or repeated call returns at once and the callback
    // is not doubled.
    c.live_ = false;
    SyncSteps(c);
    GuardedStep(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::OnEnabledChanged(Component& c) {
    // Before the first Awake nothing needs doing, because Activate reads enabled_ itself when the
    // object becomes active.
    if (c.destroyed_ || !c.owner_->activeInHierarchy_ || !c.awoken_) return;
    if (c.enabled_) {
        Activate(c);
    } else {
        Deactivate(c);
    }
}

void World::OnActiveChanged(GameObject& go) {
    const Transform* parent = go.transform_->parent_;
    RefreshActive(go, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::OnReparented(GameObject& go) {
    // Removing first and adding back only without a parent handles moves in either direction and
    // never lists a root twice.
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go.transform_), roots_.end());
    if (!go.transform_->parent_) roots_.push_back(go.transform_);
    OnActiveChanged(go);
}

void World::RefreshActive(GameObject& go, bool parentActive) {
    const bool now = parentActive && go.activeSelf_ && !go.destroyed_;
    // An unchanged state ends the walk here, since the children's states depend on this one and
    // not on what caused the call.
    if (now == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = now;
    // Index loops: a step may add components or children while we walk.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (now) {
            // During a load only components that have not awoken wait for the batch; those already
            // awake are enabled at once.
            if (loadDepth_ > 0 && !c.awoken_) {
                pendingWake_.push_back(&c);
            } else {
                Activate(c);
            }
        } else {
            Deactivate(c);
            // Disabling a single component does not come here, so its sequences go on.
            // CancelAllInvokes is left to ForgetScheduled, at destruction.
            if (c.scheduled_) scheduler_.StopAll(&c);
        }
        if (go.activeInHierarchy_ != now) return;  // a step switched the object again
    }
    ForEachChild(go, [&](GameObject& child) { RefreshActive(child, now); });
}

void World::BeginLoad() { ++loadDepth_; }

void World::EndLoad() {
    // Loads nest: only the outermost EndLoad releases the batch, and one without a matching
    // BeginLoad is ignored.
    if (loadDepth_ == 0 || --loadDepth_ > 0) return;
    // Index loop: wakes may make new objects, which wake at once now that the batch is over.
    std::vector<Component*> batch;
    batch.swap(pendingWake_);
    for (Component* c : batch) {
        // An earlier wake may have destroyed this component; its memory is still in a graveyard,
        // so the flag can be read. An inactive one is woken when its object is next activated.
        if (!c->destroyed_ && c->owner_->activeInHierarchy_) Activate(*c);
    }
}

// Makes a new life block for each object and component of the tree before anything is cloned, so
// Remap can already answer for parts that are copied later.
void World::PrepareCopyLives(const GameObject& original, CloneScope& scope,
                             std::vector<std::shared_ptr<Life>>& lives) {
    auto prepare = [&](const Object& o) {
        auto life = std::make_shared<Life>();
        scope.Map(o.LifeBlock().get(), life);
        lives.push_back(std::move(life));
    };
    prepare(original);
    for (const auto& c : original.components_) prepare(*c);
    for (const Transform* child : original.transform_->children_) PrepareCopyLives(child->gameObject(), scope, lives);
}

GameObject& World::CopyTree(const GameObject& original, Transform* parent, CloneScope& scope,
                            std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    objects_.push_back(std::make_unique<GameObject>(*this, original.name_));
    GameObject& go = *objects_.back();
    go.index_ = objects_.size() - 1;
    go.tag_ = original.tag_;
    go.layer_ = original.layer_;
    go.components_.reserve(original.components_.size());
    go.activeSelf_ = original.activeSelf_;
    // Set directly: RefreshActive would activate components that have no slot yet.
    go.activeInHierarchy_ = original.activeSelf_ && (parent ? parent->gameObject().activeInHierarchy_ : true);
    go.AdoptLife(CloneScope::Remap(original.LifeBlock()));
    for (const auto& c : original.components_) {
        std::unique_ptr<Component> copy = c->Clone();
        copy->AdoptLife(CloneScope::Remap(c->LifeBlock()));
        copy->owner_ = &go;
        if (c.get() == original.transform_) {
            go.transform_ = static_cast<Transform*>(copy.get());
            if (parent) {
                go.transform_->parent_ = parent;
                parent->children_.push_back(go.transform_);
            } else {
                roots_.push_back(go.transform_);
            }
        }
        go.components_.push_back(std::move(copy));
    }
    pairs.emplace_back(&original, &go);
    // Children follow their parent, so the parent's transform and active state are ready when a
    // child links to them.
    for (const Transform* child : original.transform_->children_) CopyTree(child->gameObject(), go.transform_, scope, pairs);
    return go;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    // The load holds back every Awake until the whole copy is registered. The inner block ends the
    // clone scope before EndLoad runs callbacks, which may instantiate something themselves.
    BeginLoad();
    GameObject* root;
    {
        CloneScope scope;
        std::vector<std::shared_ptr<Life>> lives;
        PrepareCopyLives(original, scope, lives);
        std::vector<std::pair<const GameObject*, GameObject*>> pairs;
        root = &CopyTree(original, parent, scope, pairs);
        // Register the components in tree order once the whole tree exists, so wakes see it complete.
        for (auto& [from, to] : pairs)
            for (auto& c : to->components_) OnComponentAdded(*c);
    }
    EndLoad();
    return *root;
}

GameObject& World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    // This outer load keeps the inner EndLoad from waking anything, so Awake sees the copy at its
    // final place.
    BeginLoad();
    GameObject& copy = Instantiate(original, parent);
    copy.transform().SetPositionAndRotation(position, rotation);
    EndLoad();
    return copy;
}

void World::Destroy(GameObject& object) {
    if (object.destroyQueued_ || object.destroyed_) return;
    // Only a request: the object stays active and keeps stepping until ApplyPendingDestroys at the
    // end of the frame.
    object.destroyQueued_ = true;
    pendingDestroyObjects_.emplace_back(object);
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    // A component requested twice is queued twice; the second entry has no effect when the queue
    // is applied.
    pendingDestroyComponents_.emplace_back(component);
}

void World::Destroy(GameObject& object, float delay) {
    // The reference is tested when the delay ends, so an object already gone is left alone. With
    // no owner given, the end of a component does not cancel the call.
    Ref<GameObject> target(object);
    scheduler_.Invoke(nullptr, "Destroy", delay, [this, target] {
        if (target) Destroy(*target);
    });
}

// First pass of a destruction: marks and disables the whole tree, parents before children, so each
// OnDisable has run before Bury makes the first OnDestroy call. Marking the object first also
// stops RefreshActive from turning it on again.
void World::DestroyTree(GameObject& go) {
    go.destroyed_ = true;
    for (auto& c : go.components_) {
        Deactivate(*c);
        c->destroyed_ = true;
        ForgetScheduled(*c);
    }
    ForEachChild(go, [&](GameObject& child) { DestroyTree(child); });
}

void World::ForgetScheduled(const Component& c) {
    if (!c.scheduled_) return;
    scheduler_.StopAll(&c);
    scheduler_.CancelAllInvokes(&c);
}

void World::ReleaseSlot(Component& c) {
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        // The slot is emptied rather than erased, because erasing would shift later slots while a
        // step is walking them; CompactComponents closes the gaps.
        components_[c.slot_] = nullptr;
        SetStepFlags(c.slot_, 0);
        ++releasedSlots_;
    }
    // Only a component queued for its start is on that list (or in the batch being started).
    if (c.startQueued_) std::erase(pendingStart_, &c);
    if (!pendingWake_.empty()) std::erase(pendingWake_, &c);
}

// Second pass, children before parents. All OnDestroy calls of an object come before any of its
// components is released, so they can still reach one another; components that never awoke get no
// call.
void World::Bury(GameObject& go) {
    ForEachChild(go, [&](GameObject& child) { Bury(child); });
    for (auto& c : go.components_) {
        if (c->awoken_) GuardedStep(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    for (auto& c : go.components_) {
        ReleaseSlot(*c);
        c->Kill();
    }
    go.Kill();
    if (go.index_ < objects_.size() && objects_[go.index_].get() == &go) {
        graveyardObjects_.push_back(std::move(objects_[go.index_]));
        // The last object fills the gap: burying index 1 of 4 moves index 3 to 1. When the buried
        // object is itself the last, its entry is already empty and is just popped.
        if (go.index_ + 1 < objects_.size()) {
            objects_[go.index_] = std::move(objects_.back());
            objects_[go.index_]->index_ = go.index_;
        }
        objects_.pop_back();
    }
}

void World::DestroyImmediate(GameObject& go) {
    if (go.destroyed_) return;
    DestroyTree(go);
    Transform* t = go.transform_;
    // Unlinked between the two passes: OnDisable still sees the old parent, OnDestroy no longer
    // does.
    if (t->parent_) {
        std::erase(t->parent_->children_, t);
        t->parent_ = nullptr;
        // Losing the parent changes the world placement, so remembered values in this tree must
        // expire.
        t->Touch();
    } else {
        std::erase(roots_, t);
    }
    Bury(go);
}

void World::DestroyImmediate(Component& c) {
    if (c.destroyed_) return;
    if (&c == c.owner_->transform_) {
        Log::Warning("Destroying the transform of '" + c.owner_->name_ + "' is not allowed; destroy the object instead");
        return;
    }
    Deactivate(c);
    c.destroyed_ = true;
    ForgetScheduled(c);
    if (c.awoken_) GuardedStep(c, "OnDestroy", [&] { c.OnDestroy(); });
    ReleaseSlot(c);
    c.Kill();
    auto& list = c.owner_->components_;
    // Looked up only after the callbacks, which may have added or removed components and so moved
    // this entry.
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        graveyardComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

// The flag goes on the root because UnloadScene looks at roots alone; the whole tree is kept with
// it.
void World::DontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().dontDestroyOnLoad_ = true; }

void World::UnloadScene() {
    // Copied because destroying a root edits roots_. A root already destroyed by another's
    // callback is passed over by DestroyImmediate.
    const std::vector<Transform*> roots = roots_;
    for (Transform* root : roots)
        if (!root->gameObject().dontDestroyOnLoad_) DestroyImmediate(root->gameObject());
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        const auto slash = nameOrPath.find('/');
        // The first part of a path must name an active root. Roots may share a name, so a failed
        // lookup goes on to the next.
        for (Transform* root : roots_) {
            if (root->name() != nameOrPath.substr(0, slash) || !root->gameObject().activeInHierarchy()) continue;
            if (Transform* t = root->Find(nameOrPath.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
        return nullptr;
    }
    for (Transform* root : roots_)
        for (const GameObject* go : root->gameObject().Tree(false))
            if (go->name() == nameOrPath) return const_cast<GameObject*>(go);
    return nullptr;
}

void World::AddSubsystem(Subsystem& subsystem) { subsystems_.push_back(&subsystem); }
void World::RemoveSubsystem(Subsystem& subsystem) { std::erase(subsystems_, &subsystem); }

void World::RunPendingStarts() {
    // Repeats because a Start may create or enable components, which then start before the coming
    // step too.
    while (!pendingStart_.empty()) {
        // The two lists trade places, so both keep their room from frame to frame.
        std::vector<Component*>& batch = startBatch_;
        batch.clear();
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // Cleared even when the start is skipped, so that Activate can queue the component
            // again.
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_) continue;
            if (!c->live_) continue;  // queued again when it is next enabled
            // Marked and entered in the step lists before the call, so a component whose Start
            // throws is stepped all the same.
            c->started_ = true;
            SyncSteps(*c);
            GuardedStep(*c, "Start", [&] { c->Start(); });
        }
    }
}

void World::MarkStepless(const Component& c, uint8_t flag) {
    // Later components of the class get the flag in OnComponentAdded; those already registered
    // keep theirs until they are marked themselves.
    steplessByClass[&typeid(c)] |= flag;
    SetStepFlags(c.slot_, static_cast<uint8_t>(stepFlags_[c.slot_] | flag));
}

// Recomputes kSteps and leaves the skip flags alone. It must follow every change of live_ or
// started_, or the step lists go stale.
void World::SyncSteps(const Component& c) {
    const uint8_t flags = stepFlags_[c.slot_];
    SetStepFlags(c.slot_, static_cast<uint8_t>((flags & ~kSteps) | (c.live_ && c.started_ ? kSteps : 0)));
}

void World::SetStepFlags(size_t slot, uint8_t flags) {
    const uint8_t before = stepFlags_[slot];
    if (before == flags) return;
    stepFlags_[slot] = flags;
    const auto key = static_cast<uint32_t>(slot);
    const auto update = [&](std::vector<uint32_t>& steppers, uint8_t skipFlag) {
        // A slot belongs to a list when kSteps is set and that list's skip flag is clear. Adding
        // kNoUpdate to a stepping slot thus removes it from updateSteppers_ alone.
        const bool was = (before & (kSteps | skipFlag)) == kSteps;
        const bool now = (flags & (kSteps | skipFlag)) == kSteps;
        if (was == now) return;
        // The lists stay sorted, which makes components step in slot order and allows a binary
        // search. The erase relies on the slot being present, as its old flags imply.
        const auto at = std::lower_bound(steppers.begin(), steppers.end(), key);
        if (now) {
            steppers.insert(at, key);
        } else {
            steppers.erase(at);
        }
    };
    update(fixedSteppers_, kNoFixed);
    update(updateSteppers_, kNoUpdate);
    update(lateSteppers_, kNoLate);
}

void World::Step(void (Component::*step)(), uint8_t skipFlag, const std::vector<uint32_t>& steppers,
                 const char* label) {
    // A copy: steps may change who steps; the flags, checked again, keep out what stopped meanwhile.
    stepping_.assign(steppers.begin(), steppers.end());
    for (const uint32_t i : stepping_) {
        // Passing this test also means the slot is not null, since ReleaseSlot clears the flags
        // along with the pointer.
        if (i >= stepFlags_.size() || (stepFlags_[i] & (kSteps | skipFlag)) != kSteps) continue;
        Component* c = components_[i];
        GuardedStep(*c, label, [&] { (c->*step)(); });
    }
}

void World::CompactComponents() {
    // Slots keep their order, so the stepper lists stay sorted once renumbered.
    std::vector<uint32_t>& renumbered = renumbered_;
    if (renumbered.size() < components_.size()) renumbered.resize(components_.size());
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        // With slots A, empty, C, the last moves from 2 to 1 and stepper entries 0, 2 become 0, 1.
        // Empty slots have already left the stepper lists, so their old entries in renumbered are
        // not read.
        if (!components_[i]) continue;
        components_[kept] = components_[i];
        stepFlags_[kept] = stepFlags_[i];
        components_[kept]->slot_ = kept;
        renumbered[i] = static_cast<uint32_t>(kept);
        ++kept;
    }
    components_.resize(kept);
    stepFlags_.resize(kept);
    for (auto* steppers : {&fixedSteppers_, &updateSteppers_, &lateSteppers_})
        for (uint32_t& slot : *steppers) slot = renumbered[slot];
}

void World::ApplyPendingDestroys() {
    // Loops because OnDisable and OnDestroy may request more destroys, which are then carried out
    // in the same frame.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        auto objects = std::move(pendingDestroyObjects_);
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyObjects_.clear();
        pendingDestroyComponents_.clear();
        for (auto& c : comps)
            if (c) DestroyImmediate(*c);
        for (auto& o : objects)
            if (o) DestroyImmediate(*o);
    }
}

void World::Frame(float dt) {
    Time::deltaTime_ = dt;
    Time::time_ += dt;
    ++Time::frameCount_;

    // Input.
    for (Subsystem* s : subsystems_) s->Input();

    // Fixed steps for the accumulated time: component fixed steps, then the physics step and its contacts.
    fixedAccumulator_ += dt;
    int steps = 0;
    // The tiny tolerance keeps rounding from delaying a due step. A dt of 0.05 runs two steps and
    // leaves about 0.01 for the next frame.
    while (fixedAccumulator_ + 1e-7 >= Time::kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        ++steps;
        RunPendingStarts();
        // Set after the pending starts, so Start reads the frame's delta time while FixedUpdate
        // and the subsystems read the fixed step.
        Time::inFixedStep_ = true;
        Time::fixedTime_ += Time::kFixedDeltaTime;
        Step(&Component::FixedUpdate, kNoFixed, fixedSteppers_, "FixedUpdate");
        for (Subsystem* s : subsystems_) s->FixedStep(Time::kFixedDeltaTime);
        Time::inFixedStep_ = false;
    }
    // At the cap, at most one step of backlog is carried over: a dt of 1 second runs 8 steps, and
    // the remaining 0.84 is cut to 0.02.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, Time::kFixedDeltaTime);

    // Per-frame steps, then timed sequences, delayed calls and tweens.
    RunPendingStarts();
    Step(&Component::Update, kNoUpdate, updateSteppers_, "Update");
    // Work other threads handed over (answers of the native ad manager) sees the same frame as a sequence.
    MainThreadQueue::Drain();
    scheduler_.ResumeFrame();
    scheduler_.RunDelayedCalls();
    tweens_.Update(dt);

    // Animation, then the late steps that read its result.
    for (Subsystem* s : subsystems_) s->Animate(dt);
    Step(&Component::LateUpdate, kNoLate, lateSteppers_, "LateUpdate");

    // Rendering.
    for (Subsystem* s : subsystems_) s->Render();

    // End of frame: waits, destroys, then memory of everything destroyed this frame.
    scheduler_.ResumeEndOfFrame();
    // Runs before the graveyards are cleared, so what is destroyed here is also freed in this
    // frame.
    ApplyPendingDestroys();
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    // Compacting walks every component: wait until a quarter of the slots are free, so that it costs a
    // few steps per destroyed component however large the world.
    if (releasedSlots_ > 0 && releasedSlots_ * 4 >= components_.size()) {
        // Reached with 25 of 100 slots free, but not with 24. It renumbers slots, so it must stay
        // outside any walk over them.
        CompactComponents();
        releasedSlots_ = 0;
    }
    for (Subsystem* s : subsystems_) s->EndFrame();
}

void World::Advance(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void World::SendApplicationFocus(bool focused) {
    // The count is taken first, so components added by a callback are not told; slots released
    // meanwhile are null and skipped.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->live_) GuardedStep(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}

}  // namespace engine
