/*
 * Forwards each physics callback to the function in its slot. An empty slot drops the report,
 * since calling an empty std::function would throw.
 */
#include "game/characters/TriggerEvent.h"

namespace game {

void TriggerEvent::OnCollisionEnter(const engine::Collision& collision) {
    if (OnCollisionEnterEvent) OnCollisionEnterEvent(collision);
}

void TriggerEvent::OnTriggerEnter(engine::Collider& other) {
    if (OnTriggerEnterEvent) OnTriggerEnterEvent(other);
}

void TriggerEvent::OnTriggerStay(engine::Collider& other) {
    if (OnTriggerStayEvent) OnTriggerStayEvent(other);
}

void TriggerEvent::OnTriggerExit(engine::Collider& other) {
    if (OnOnTriggerExit) OnOnTriggerExit(other);
}

}  // namespace game
