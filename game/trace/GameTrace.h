// The observer of the game that writes the trace: the level flow, the board and the round HUD report
// what happened to it, as it happens, and it forms the event lines (see Trace). Events of later parts
// join in the same form. With no trace open every report is one check and builds nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/trace/Trace.h"

namespace game {

class Board;

class GameTrace {
public:
    static void LevelPrepared(int level, std::string_view theme, int layout, int bots) {
        Trace::Emit("level_prepared", [&] { return Trace::Fields{{"level", level}, {"theme", theme}, {"layout", layout}, {"bots", bots}}; });
    }
    static void RoundStart(int round) {
        Trace::Emit("round_start", [&] { return Trace::Fields{{"round", round}}; });
    }
    // The platforms of the board's layout that show a picture after the deal.
    static void PicturesDealt(std::string_view target, const Board& board) {
        if (Trace::IsOpen()) WritePicturesDealt(target, board);
    }
    static void TargetRevealed(std::string_view picture) {
        Trace::Emit("target_revealed", [&] { return Trace::Fields{{"picture", picture}}; });
    }
    static void Countdown(std::string_view text) {
        Trace::Emit("countdown", [&] { return Trace::Fields{{"text", text}}; });
    }
    static void PlatformsFell(const std::vector<int>& indices) {
        Trace::Emit("platforms_fell", [&] { return Trace::Fields{{"indices", indices}}; });
    }
    static void PlatformsRose(const std::vector<int>& indices) {
        Trace::Emit("platforms_rose", [&] { return Trace::Fields{{"indices", indices}}; });
    }
    static void CharacterFell(std::string_view role) {
        Trace::Emit("character_fell", [&] { return Trace::Fields{{"role", role}}; });
    }
    static void LevelCompleted() { Trace::Emit("level_completed"); }
    // A screen came up: "main", "win", "fail", "skin_claim".
    static void Screen(std::string_view name) {
        Trace::Emit("screen", [&] { return Trace::Fields{{"name", name}}; });
    }
    // The balance changed by delta to coins.
    static void Coins(int coins, int delta) {
        Trace::Emit("coins", [&] { return Trace::Fields{{"coins", coins}, {"delta", delta}}; });
    }
    // The player's record reached the disk.
    static void Saved(int level, int coins) {
        Trace::Emit("saved", [&] { return Trace::Fields{{"level", level}, {"coins", coins}}; });
    }
    static void LevelFailed() { Trace::Emit("level_failed"); }

private:
    static void WritePicturesDealt(std::string_view target, const Board& board);
};

}  // namespace game
