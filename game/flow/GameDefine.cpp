/*
 * Turns a level into a grid side by a weighted draw, and a board size into numbers of bots and
 * pictures. GetBoardLayoutKey has InitRSConfig rebuild the band's picker before each roll, so two
 * calls for one level can differ.
 */
#include "game/flow/GameDefine.h"

#include <cstdint>

namespace game {

int GameDefine::GetShowBoardImageAmount(int /*roundId*/, int boardAmount) {
    return boardAmount + 1;
}

int GameDefine::GetEnemyAmount(int boardAmount) {
    return boardAmount - 1;
}

int GameDefine::GetBoardLayoutKey(int level, int /*roundId*/) {
    if (level == 1) return 3;
    // Levels 2 to 5 give band 0, 6 to 10 band 1, 11 to 15 band 2, and 16 starts again at 0.
    const auto band = static_cast<int>(((int64_t{level} - 1) / 5) % 3);
    return InitRSConfig(band).Roll(false);
}

RandomSet& GameDefine::InitRSConfig(int key) {
    RandomSet picker;
    RandomSet* field;
    switch (key) {
        case 1:
            picker.Add(3, 60);
            picker.Add(4, 20);
            picker.Add(5, 20);
            field = &randomSetRoundTwo;
            break;
        case 2:
            picker.Add(3, 40);
            picker.Add(4, 20);
            picker.Add(5, 20);
            picker.Add(6, 20);
            field = &randomSetRoundThree;
            break;
        default:
            picker.Add(3, 80);
            picker.Add(4, 20);
            field = &randomSetRoundOne;
            break;
    }
    *field = std::move(picker);
    return *field;
}

}  // namespace game
