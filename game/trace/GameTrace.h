// The observer of the game that writes the trace: the level flow, the board and the round HUD report
// what happened to it, as it happens, handing over plain values, and it forms the event lines (see
// Trace); it knows no game class. With no trace open every report is one check and builds nothing.
#pragma once

#include <cmath>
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
    // A bot kicked, and a bot up again after a kick: its place among the level's bots and where its body is.
    static void Kick(int bot, float x, float y, float z) { BotAt("kick", bot, x, y, z); }
    static void GotUp(int bot, float x, float y, float z) { BotAt("got_up", bot, x, y, z); }
    static void LevelCompleted() { Trace::Emit("level_completed"); }
    // A screen came up: "main", "win", "fail", "skin_claim".
    static void Screen(std::string_view name) {
        Trace::Emit("screen", [&] { return Trace::Fields{{"name", name}}; });
    }
    // The balance changed by delta to coins.
    static void Coins(int coins, int delta) {
        Trace::Emit("coins", [&] { return Trace::Fields{{"coins", coins}, {"delta", delta}}; });
    }
    // A skin became the player's: "reward" (the level steps' claim), "coins", "video" or "ads" (the shop).
    static void SkinGranted(std::string_view skin, std::string_view how) {
        Trace::Emit("skin_granted", [&] { return Trace::Fields{{"skin", skin}, {"how", how}}; });
    }
    // The player's record reached the disk.
    static void Saved(int level, int coins) {
        Trace::Emit("saved", [&] { return Trace::Fields{{"level", level}, {"coins", coins}}; });
    }
    static void LevelFailed() { Trace::Emit("level_failed"); }

private:
    static void BotAt(std::string_view event, int bot, float x, float y, float z) {
        // To the millimetre: float noise in the last digits only makes the lines harder to read.
        const auto mm = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
        Trace::Emit(event, [&] { return Trace::Fields{{"bot", bot}, {"x", mm(x)}, {"y", mm(y)}, {"z", mm(z)}}; });
    }
};

}  // namespace game
