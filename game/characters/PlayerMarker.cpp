/*
 * Copies the body's position each late step, raised by lift; without a body the marker stays put.
 */
#include "game/characters/PlayerMarker.h"

#include "engine/core/GameObject.h"

namespace game {

void PlayerMarker::LateUpdate() {
    const engine::Transform* body = player ? player->moveObject() : nullptr;
    if (!body) return;
    transform().SetPosition(body->position() + engine::Vec3{0, lift, 0});
}

}  // namespace game
