// The registry of component types content may name: "type" in a scene file, "#Type" in a reference.
// Each module registers its classes from an explicit function the program calls at start (static
// registration objects in a static library are dropped by the linker):
//   void RegisterArenaComponents() { engine::ComponentRegistry::Register<Board>("Board"); ... }
// Registering the same class under the same name again is harmless. The transform is built in.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/FieldList.h"

namespace engine {

class ComponentType {
public:
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const FieldSet& fields() const { return *fields_; }
    // False for the transform: every object has exactly one, set through the object's "transform" key.
    bool addable() const { return add_ != nullptr; }

    // Adds a new component of this type to the object (precondition: addable()).
    Component& AddTo(GameObject& object) const { return add_(object); }
    // The pointer the field list's accessors expect, for a component of this type.
    void* FieldTarget(Component& component) const { return target_(&component); }
    const void* FieldTarget(const Component& component) const {
        return target_(const_cast<Component*>(&component));
    }
    // The component is of this type or of a subclass.
    bool IsInstance(const Component& component) const { return isInstance_(component); }

private:
    friend class ComponentRegistry;
    std::string name_;
    std::type_index type_ = typeid(void);
    const FieldSet* fields_ = nullptr;
    Component& (*add_)(GameObject&) = nullptr;
    void* (*target_)(Component*) = nullptr;
    bool (*isInstance_)(const Component&) = nullptr;
};

class ComponentRegistry {
public:
    template <class T>
    static void Register(std::string name) {
        static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                      "a registered component must be concrete and default-constructible");
        ComponentType type = Describe<T>(std::move(name));
        type.add_ = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
        Add(std::move(type));
    }

    static const ComponentType* Find(std::string_view name);
    // The registered type of exactly this component's class, or nullptr.
    static const ComponentType* TypeOf(const Component& component);
    // Every registered type, by name (an editor's list of components to add).
    static std::vector<const ComponentType*> Types();
    static std::vector<std::string_view> Names();

    // Fields of components may not use the keys a component entry reserves.
    static constexpr std::string_view kReservedKeys[] = {"type", "enabled"};

private:
    struct Table;
    static Table& TheTable();
    static void Add(ComponentType type);

    template <class T>
    static ComponentType Describe(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        ComponentType type;
        type.name_ = std::move(name);
        type.type_ = typeid(T);
        type.fields_ = &FieldsFor<T>();
        type.target_ = [](Component* c) -> void* { return static_cast<T*>(c); };
        type.isInstance_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return type;
    }
};

}  // namespace engine
