// The contact relay on a skin's body (and on a bot's kick body): the physics layer reports contacts
// only to components of the objects involved, so this component hands each report on to the handler
// its owner put in the matching slot. One handler per slot; setting a slot replaces what it held. No
// filtering happens here: the character decides what a contact means.
#pragma once

#include <functional>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace game {

class TriggerEvent : public engine::Behaviour<TriggerEvent> {
public:
    std::function<void(const engine::Collision&)> OnCollisionEnterEvent;
    std::function<void(engine::Collider&)> OnTriggerEnterEvent;
    std::function<void(engine::Collider&)> OnOnTriggerExit;
    std::function<void(engine::Collider&)> OnTriggerStayEvent;

    TriggerEvent() = default;
    // Handlers point into the owner of the original; a template copy starts with empty slots.
    TriggerEvent(const TriggerEvent& other) : Behaviour<TriggerEvent>(other) {}

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The handlers are set by code at run time; content has nothing to set.
    static void Fields(engine::FieldList<TriggerEvent>&) {}
};

}  // namespace game
