// The observer of the game that writes the trace: the level flow, the board and the round HUD report
// what happened to it, as it happens, handing over plain values, and it forms the event lines (see
// Trace); it knows no game class. With no trace open every report is one check and builds nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/trace/Trace.h"

namespace game {

class GameTrace {
public:
    static void LevelPrepared(int level, std::string_view theme, int layout, int bots) {
        Trace::Emit("level_prepared", [&] { return Trace::Fields{{"level", level}, {"theme", theme}, {"layout", layout}, {"bots", bots}}; });
    }
    static void RoundStart(int round) {
        Trace::Emit("round_start", [&] { return Trace::Fields{{"round", round}}; });
    }
    // One platform of the board's layout that shows a picture after the deal.
    struct DealtPicture {
        int index;
        std::string_view picture;
        bool target;
    };
    // `listDealt()` returns the dealt platforms (a range of DealtPicture), called only while tracing.
    template <class ListDealt>
    static void PicturesDealt(std::string_view target, ListDealt&& listDealt) {
        Trace::Emit("pictures_dealt", [&] {
            Trace::Fields platforms = Trace::Fields::array();
            for (const DealtPicture& dealt : listDealt())
                platforms.push_back({{"index", dealt.index}, {"picture", dealt.picture}, {"target", dealt.target}});
            return Trace::Fields{{"target", target}, {"platforms", platforms}};
        });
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
};

}  // namespace game
