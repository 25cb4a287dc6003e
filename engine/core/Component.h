// A component: behaviour attached to a scene object. The world calls its lifecycle steps in the frame
// order of the engine (wake, enable, start, fixed, per-frame, late, disable, destroy, focus) and its
// contact handlers after physics steps. Every call runs through the guard. Fields of a component are
// its tuning surface; copying a template copies them (see Behaviour for the copy hook).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/sched/Scheduler.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    // A copy keeps the enabled switch and the fields of derived classes; it belongs to no object yet.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    std::string DebugName() const override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }

    // The copy hook of template copies; Behaviour<T> implements it.
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Lifecycle steps. The base versions of the three repeated steps tell the world that this class has
    // none, so the world stops calling them: an override must never call Component::Update() and kin.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Contact reports of the physics layer, to every component of the object that owns the collider.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Timed sequences owned by this component; stopped when it is destroyed or its object deactivated.
    SequenceHandle StartCoroutine(Sequence sequence, std::string name = {});
    void StopCoroutine(std::string_view name);
    void StopCoroutine(SequenceHandle handle);
    void StopAllCoroutines();

    // Delayed calls by operation name, in game time.
    void Invoke(std::string name, float delay, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool startQueued_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not: the world steps it
    bool destroyed_ = false;
    // It once started a timed sequence or a delayed call: only then can there be any to stop.
    bool scheduled_ = false;
    size_t slot_ = 0;  // index in the world's component list
};

// Base of every concrete component: supplies the copy hook from the class's own copy constructor.
// A subclass family uses Behaviour<Derived, Base> where Base is itself a component class.
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

}  // namespace engine

// Templates above that need the whole scene object are defined there.
#include "engine/core/GameObject.h"
