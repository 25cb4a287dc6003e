// Objects that can be destroyed (scene objects and components) and the handles that point at them.
// A handle shares the target's life block: once the target is destroyed the handle reads as absent,
// and dereferencing it raises MissingReferenceError. Copying a template remaps handles that point
// inside the copied tree (see CloneScope).
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Errors.h"

namespace engine {

class Object;

// Shared between an object and every handle to it; target is cleared when the object dies.
struct Life {
    Object* target = nullptr;
};

class Object {
public:
    Object() : life_(std::make_shared<Life>(Life{this})) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->target = nullptr; }

    const std::shared_ptr<Life>& LifeBlock() const { return life_; }
    // The name shown in missing-reference messages.
    virtual std::string DebugName() const = 0;

protected:
    friend class World;
    // Marks the object dead for every handle; the memory is released by the owner.
    void Kill() { life_->target = nullptr; }
    // Used when a copy must answer to a life block made before the copy itself (template copies).
    void AdoptLife(std::shared_ptr<Life> life) {
        life_->target = nullptr;
        life_ = std::move(life);
        life_->target = this;
    }

private:
    std::shared_ptr<Life> life_;
};

// While a template is copied, maps the life blocks of the originals to those of their copies, so that
// handles copied inside the tree point at the copies. Handles outside the tree are kept.
class CloneScope {
public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    void Map(const Life* original, std::shared_ptr<Life> copy) { map_[original] = std::move(copy); }
    // The life block a copied handle should share.
    static std::shared_ptr<Life> Remap(const std::shared_ptr<Life>& life);

private:
    std::unordered_map<const Life*, std::shared_ptr<Life>> map_;
    CloneScope* previous_;
};

[[noreturn]] void ThrowMissingReference(const char* typeName);
// A readable C++ type name from typeid(...).name().
std::string Demangle(const char* typeName);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? target->LifeBlock() : nullptr) {}
    Ref(T& target) : life_(target.LifeBlock()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(CloneScope::Remap(other.LifeBlock())) {}
    Ref(const Ref& other) : life_(CloneScope::Remap(other.life_)) {}
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref& other) {
        life_ = CloneScope::Remap(other.life_);
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;

    // The live target or nullptr.
    T* Get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }

    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    // Handles are equal when they share a target, alive or not; a dead handle equals nullptr.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == nullptr ? other.Get() == nullptr : life_ == other.LifeBlock();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    const std::shared_ptr<Life>& LifeBlock() const { return life_; }

private:
    T& Deref() const {
        T* t = Get();
        if (!t) ThrowMissingReference(typeid(T).name());
        return *t;
    }
    std::shared_ptr<Life> life_;
};

// Downcast of a handle; absent when the target is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
