// The level rule book: board size per level (drawn from weighted bands), bots and pictures per board
// size, the level reward and the scene tags the game matches on. Stateless apart from the most recent
// picker built for each band.
#pragma once

#include <string>

#include "game/flow/RandomSet.h"

namespace game {

class GameDefine {
public:
    // Tag of the zones that count as falling into the water.
    static inline const std::string fallCheckTag = "FallCheckTag";
    // Tag every platform gives itself.
    static inline const std::string PlatformTag = "Platform";
    static constexpr float showBoardImageTime = 3.0f;
    static constexpr float showBillboardResultTime = 1.0f;
    static constexpr float waitFallBoardTime = 3.0f;

    // The picker built most recently for each band; every call that needs one builds it anew.
    static inline RandomSet randomSetRoundOne;
    static inline RandomSet randomSetRoundTwo;
    static inline RandomSet randomSetRoundThree;

    // Coins for completing a level.
    static constexpr int GetLevelCompleteReward() { return 90; }
    // Pictures dealt in a round on a grid of side boardAmount; the round does not matter.
    static int GetShowBoardImageAmount(int roundId, int boardAmount);
    // Bots on a board of boardAmount platforms.
    static int GetEnemyAmount(int boardAmount);
    // Side of the square grid, 3 to 6, for the level: 3 on level 1, else a weighted draw from the band
    // ((level - 1) / 5) mod 3. The round does not matter.
    static int GetBoardLayoutKey(int level, int roundId);

private:
    // Builds the band's picker afresh, stores it in the band's field and returns that field.
    static RandomSet& InitRSConfig(int key);
};

}  // namespace game
