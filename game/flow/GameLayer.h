// The physics layers the game puts its bodies on, in one place; content/physics/layers.json gives the
// same numbers their names and says which layers collide. Two layers the game's design leaves unnamed
// get named constants here too.
#pragma once

namespace game {

enum class GameLayer : int { Defaut = 0, Water = 4, Role = 6, Puppet = 7, KickEnemy = 8 };

constexpr int LayerNumber(GameLayer layer) { return static_cast<int>(layer); }

// The player's body while it stands: bots pass through it.
inline constexpr int kPlayerStandingLayer = 10;
// The models the shop shows in its preview.
inline constexpr int kShopPreviewLayer = 5;

}  // namespace game
