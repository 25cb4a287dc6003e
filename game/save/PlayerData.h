// The player's saved record: level, switches, coins, level-group progress, worn and owned skins. Its
// stored form under "PlayerData" is compact JSON with the members in declaration order; earlier builds'
// texts must keep loading, so member names and value forms never change. The per-skin advertisement
// counts live for the current run only and are never written or read.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/save/SingletonData.h"

namespace game {

class PlayerData : public SingletonData<PlayerData> {
public:
    static constexpr const char* kRecordName = "PlayerData";
    static constexpr const char* kDefaultSkin = "Skin_Good_0";

    int32_t Level = 1;
    bool Vibration = true;
    bool musicOpen = true;
    int32_t Coins = 0;
    // Place of the current level in its group of five, 0 to 4.
    int32_t cellProgess = 0;
    std::string PlayerType = kDefaultSkin;
    // Owned skins in the order they were obtained, without repeats.
    std::vector<std::string> skinGotList{kDefaultSkin};
    std::map<std::string, int32_t> dictForAdGetSkinProgress;
    bool overSkinReward = false;

    // Wears the default skin again.
    void ReInit();
    bool HadSkin(const std::string& name) const;
    void GotNewSkin(const std::string& newSkinName);
    int32_t GetSkinAdGetProgress(const std::string& skinName) const;
    // Counts one more watched advertisement toward the skin and returns the new count. The amount is
    // not read: every call counts one.
    int32_t SetSkinAdGetProgress(const std::string& skinName, int32_t amount1);
    // After a win: the next level, and the next place in the group of five (0 after the last). A saved
    // level at the top of its range stays there.
    void RaiseLevel();
    // Pays coins; a balance at the top of its range stays there.
    void AddCoins(int32_t amount);

    // The stored text: compact JSON, members in declaration order, the advertisement counts left out.
    std::string ToJson() const;
    // Takes every member the object names; missing ones keep their values, unknown ones are ignored.
    // Throws nlohmann::json::exception or std::out_of_range on a wrongly typed or out-of-range member.
    void FillFromJson(const nlohmann::json& object);
    // A flush reached the disk: traced with the level and coins it stored.
    void OnSaved() const;
};

}  // namespace game
