/*
 * Keeps one program-wide table of component types, searchable by content name and by C++ class.
 * Registration passes through Add, which refuses a name or class already taken before the table
 * stores the description. Lookups then hand out pointers to the stored descriptions. Nothing here
 * removes an entry, so those pointers stay good until the table is destroyed at exit. No lock
 * guards the table.
 */
#include "engine/content/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "engine/core/Log.h"

namespace engine {

// byName owns the descriptions and byType points at the same heap objects, so neither a move of
// the table nor a later insertion disturbs a pointer already handed out.
struct ComponentRegistry::Table {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::map<std::type_index, const ComponentType*> byType;

    // The name and the class must both be new, as Add has checked: emplace drops a duplicate,
    // which would leave the two maps disagreeing.
    void Insert(ComponentType type) {
        auto owned = std::make_unique<ComponentType>(std::move(type));
        byType.emplace(owned->type(), owned.get());
        byName.emplace(owned->name(), std::move(owned));
    }
};

// Built on the first call, so modules may register in any order. Transform goes in through
// Describe rather than Register, which leaves add_ null and so makes addable() false.
ComponentRegistry::Table& ComponentRegistry::TheTable() {
    static Table table = [] {
        Table built;
        // Every object has its one transform; content sets it through the object's "transform" key.
        built.Insert(Describe<Transform>("Transform"));
        return built;
    }();
    return table;
}

void ComponentRegistry::Add(ComponentType type) {
    Table& table = TheTable();
    // The same name with the same class returns silently. The same name with another class is
    // reported, and the first registration stays.
    if (const auto it = table.byName.find(type.name_); it != table.byName.end()) {
        if (it->second->type_ != type.type_)
            Log::Assertion("component type name '" + type.name_ +
                           "' is registered for two classes; rename one");
        return;
    }
    if (const auto it = table.byType.find(type.type_); it != table.byType.end()) {
        Log::Assertion("the class registered as '" + it->second->name_ + "' is registered again as '" +
                       type.name_ + "'; give each class one content name");
        return;
    }
    for (std::string_view reserved : kReservedKeys) {
        if (type.fields_->Find(reserved))
            Log::Assertion("component " + type.name_ + " declares a field '" + std::string(reserved) +
                           "', a key every component entry reserves; rename the field");
    }
    table.Insert(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    const Table& table = TheTable();
    const auto it = table.byName.find(name);
    return it == table.byName.end() ? nullptr : it->second.get();
}

// typeid gives the object's dynamic class, so an unregistered subclass of a registered component
// yields nullptr, not its base's entry.
const ComponentType* ComponentRegistry::TypeOf(const Component& component) {
    const Table& table = TheTable();
    const auto it = table.byType.find(typeid(component));
    return it == table.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::Types() {
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : TheTable().byName) out.push_back(type.get());
    return out;
}

// Sorted by name. The views point at the map's own keys, which later registrations do not move.
std::vector<std::string_view> ComponentRegistry::Names() {
    std::vector<std::string_view> out;
    for (const auto& [name, type] : TheTable().byName) out.push_back(name);
    return out;
}

std::string ComponentTypeName(const Component& component) {
    if (const ComponentType* type = ComponentRegistry::TypeOf(component)) return type->name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence the copy into full before free. On failure
    // it is null, which free accepts, and the raw typeid name is used.
    char* demangled = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
    const std::string full = status == 0 && demangled ? demangled : typeid(component).name();
    std::free(demangled);
    return std::string(detail::StripScopes(full));
}

}  // namespace engine
