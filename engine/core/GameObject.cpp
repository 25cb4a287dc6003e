/*
 * Implements the parts of a scene object that involve its world or its place in the transform
 * tree. A changed active switch or a new component is recorded here first and then reported to the
 * world. Tree and VisitTree walk in the same parent-first order, but VisitTree recurses and can
 * stop early.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Assertion("SetLayer(" + std::to_string(layer) + ") on '" + name_ + "': layers are 0 to 31");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->OnActiveChanged(*this);
}

std::vector<const GameObject*> GameObject::Tree(bool includeInactive) const {
    std::vector<const GameObject*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        // Skipped before its children are pushed, so an inactive object takes its whole branch
        // with it.
        if (!includeInactive && !go->activeInHierarchy_) continue;
        out.push_back(go);
        const auto& children = go->transform_->children();
        // Pushed in reverse because the stack returns the last one first: C, B, A go in, A, B, C
        // come out.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}

const GameObject* GameObject::VisitTree(bool includeInactive, bool (*visit)(const GameObject&, void*),
                                        void* context) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (visit(*this, context)) return this;
    for (const Transform* child : transform_->children())
        if (const GameObject* at = child->gameObject().VisitTree(includeInactive, visit, context)) return at;
    return nullptr;
}

const GameObject* GameObject::ParentObject() const {
    const Transform* parent = transform_->parent();
    return parent ? &parent->gameObject() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner is set before the world hears of the component, since waking it may already use
    // transform() or world().
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(c);
}

}  // namespace engine
