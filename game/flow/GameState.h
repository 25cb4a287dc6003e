// The state of a level as the game manager keeps it. Only `Idle` (level prepared, rounds may run) and
// `RoundOver` (level ended) are ever entered; the other values are declared for completeness.
#pragma once

namespace game {

enum class GameState { Idle = 0, Playing = 1, Paused = 2, GamePreOver = 3, RoundOver = 4, IsReloading = 5 };

}  // namespace game
