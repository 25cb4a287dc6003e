// One component of type T for the whole run, reached through instance(): the copy found in the loaded
// scenes, or else a new one on an object named after T ("AdsController"). It survives scene loads, and a
// later copy (the one in a scene that is loaded again) destroys its own object as it wakes.
#pragma once

#include <string>

#include "engine/content/TypeName.h"
#include "engine/core/World.h"

namespace game {

template <class T>
class SingleObject : public engine::Behaviour<T> {
public:
    static T& instance() {
        CreateInstance();
        return *_instance;
    }

    static void CreateInstance() {
        if (_instance) return;
        engine::World& world = engine::World::Current();
        _instance = world.FindObjectOfType<T>();
        if (_instance) return;
        // Adding the component wakes it at once, while the slot is still empty, so it stays.
        engine::GameObject& object = world.CreateObject(std::string(engine::TypeName<T>()));
        _instance = object.template AddComponent<T>();
    }

    // A subclass that replaces the wake step calls this first.
    void Awake() override {
        this->world().DontDestroyOnLoad(this->gameObject());
        // A copy made while a load batch was open wakes after the slot already points at it: that one stays.
        if (_instance && _instance.Get() != static_cast<T*>(this))
            this->world().DestroyImmediate(this->gameObject());
    }

protected:
    // Hooks for subclasses; the base never calls or reads them.
    virtual void Initialize() {}
    bool initialized = false;

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace game
