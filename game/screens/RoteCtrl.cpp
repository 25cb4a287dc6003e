/*
 * Applies the turn on each Update, unscaled by frame time.
 */
#include "game/screens/RoteCtrl.h"

#include "engine/core/Transform.h"

namespace game {

void RoteCtrl::Update() { transform().Rotate({0, 0, z}); }

}  // namespace game
