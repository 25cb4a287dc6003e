// A scene object: name, tag, layer (0 to 31), active switch, a transform and an ordered list of
// components. Objects are made and destroyed through the World; the object owns its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"

namespace engine {

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // asserts 0..31
    std::string DebugName() const override { return name_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    bool destroyed() const { return destroyed_; }

    // Adds a component; on an active object it wakes and enables at once (unless a load is in progress).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) return Ref<T>(t);
        return {};
    }
    // The first component for which pred holds, without making handles.
    template <class Pred>
    Component* FindComponent(Pred&& pred) const {
        for (const auto& c : components_)
            if (!c->destroyed_ && pred(static_cast<const Component&>(*c))) return c.get();
        return nullptr;
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) out.emplace_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors: the nearest component of type T.
    template <class T>
    Ref<T> GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    // This object and its descendants depth-first in child order; inactive branches only when asked.
    std::vector<const GameObject*> Tree(bool includeInactive) const;
    // Visits the objects of Tree in its order, without making the list, until visit returns true; the
    // object it stopped at, or nullptr.
    const GameObject* VisitTree(bool includeInactive, bool (*visit)(const GameObject&, void*), void* context) const;
    // Of this object's components, the first T (with `all`, every T appended to `out`).
    template <class T>
    static bool TakeComponents(const GameObject& go, void* out, bool all);
    const GameObject* ParentObject() const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool dontDestroyOnLoad_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t index_ = 0;  // place in the world's object list, so removal needs no search
};

template <class T>
bool GameObject::TakeComponents(const GameObject& go, void* out, bool all) {
    for (const auto& c : go.components_) {
        T* t = ComponentCast<T>(c.get());
        if (!t || c->destroyed_) continue;
        if (!all) {
            *static_cast<T**>(out) = t;
            return true;
        }
        static_cast<std::vector<Ref<T>>*>(out)->emplace_back(t);
    }
    return false;
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitTree(includeInactive, [](const GameObject& go, void* out) { return TakeComponents<T>(go, out, false); },
              &found);
    return Ref<T>(found);
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    VisitTree(includeInactive, [](const GameObject& go, void* list) { return TakeComponents<T>(go, list, true); },
              &out);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->ParentObject())
        if (auto found = go->GetComponent<T>()) return found;
    return {};
}

template <class T>
Ref<T> Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace engine

// Most users of a scene object want its transform too.
#include "engine/core/Transform.h"
