/*
 * Gathers a board's picture platforms into one pictures_dealt event. Each entry keeps its position
 * in the whole layout, so with pictures at 0 and 2 only, the indices are 0 and 2.
 */
#include "game/trace/GameTrace.h"

#include "game/arena/Board.h"

namespace game {

void GameTrace::WritePicturesDealt(std::string_view target, const Board& board) {
    Trace::Fields platforms = Trace::Fields::array();
    const auto& layout = board.GetBoard();
    for (size_t i = 0; i < layout.size(); ++i) {
        const Platform& platform = *layout[i];
        if (!platform.IsImageBoard()) continue;
        platforms.push_back({{"index", i}, {"picture", platform.m_PlatformImage->sprite}, {"target", platform.IsTarget}});
    }
    Trace::Emit("pictures_dealt", [&] { return Trace::Fields{{"target", target}, {"platforms", platforms}}; });
}

}  // namespace game
