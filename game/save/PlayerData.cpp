/*
 * Keeps the rules for changing the player's record and converts it to and from JSON. ToJson writes
 * the saved members, and FillFromJson takes them back through one reader per value type, which
 * leaves the field alone when its member is missing and throws through WrongMember when the value
 * does not fit. Changes stay in memory until SingletonData::FlushData stores the text; OnSaved
 * runs only after the store's commit succeeds.
 */
#include "game/save/PlayerData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/trace/GameTrace.h"

namespace game {
namespace {

[[noreturn]] void WrongMember(const std::string& name, const char* expected) {
    throw std::out_of_range("member \"" + name + "\" is not " + expected);
}

void ReadInt(const nlohmann::json& object, const std::string& name, int32_t& field) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    // Signed and unsigned integers both pass, but a floating-point number does not, even a whole
    // one such as 3.0.
    if (!it->is_number_integer()) WrongMember(name, "an integer");
    using Limits = std::numeric_limits<int32_t>;
    // Unsigned values may not fit int64_t; anything that large is out of range anyway.
    const bool fits = it->is_number_unsigned()
                          ? it->get<uint64_t>() <= uint64_t{Limits::max()}
                          : it->get<int64_t>() >= Limits::min() && it->get<int64_t>() <= Limits::max();
    // 2147483648 is refused here rather than wrapped to a negative number, and the field keeps its
    // value.
    if (!fits) WrongMember(name, "a 32-bit integer");
    field = static_cast<int32_t>(it->get<int64_t>());
}

void ReadBool(const nlohmann::json& object, const std::string& name, bool& field) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    if (!it->is_boolean()) WrongMember(name, "a boolean");
    field = it->get<bool>();
}

void ReadString(const nlohmann::json& object, const std::string& name, std::string& field) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    if (!it->is_string()) WrongMember(name, "a string");
    field = it->get<std::string>();
}

void ReadStrings(const nlohmann::json& object, const std::string& name, std::vector<std::string>& field) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    if (!it->is_array()) WrongMember(name, "an array of strings");
    // Collected aside so that a bad element halfway through the array leaves the field as it was.
    std::vector<std::string> values;
    for (const auto& element : *it) {
        if (!element.is_string()) WrongMember(name, "an array of strings");
        values.push_back(element.get<std::string>());
    }
    field = std::move(values);
}

}  // namespace

void PlayerData::ReInit() {
    // Changes the worn skin only; level, coins and owned skins stay.
    PlayerType = kDefaultSkin;
}

bool PlayerData::HadSkin(const std::string& name) const {
    return std::find(skinGotList.begin(), skinGotList.end(), name) != skinGotList.end();
}

void PlayerData::GotNewSkin(const std::string& newSkinName) {
    if (!HadSkin(newSkinName)) skinGotList.push_back(newSkinName);
}

int32_t PlayerData::GetSkinAdGetProgress(const std::string& skinName) const {
    // Looks up with find because operator[] would add an entry for each skin merely asked about.
    const auto it = dictForAdGetSkinProgress.find(skinName);
    return it == dictForAdGetSkinProgress.end() ? 0 : it->second;
}

int32_t PlayerData::SetSkinAdGetProgress(const std::string& skinName, int32_t /*amount1*/) {
    // A skin not yet counted starts at 0, so its first call returns 1.
    ++dictForAdGetSkinProgress[skinName];
    return GetSkinAdGetProgress(skinName);
}

void PlayerData::RaiseLevel() {
    constexpr int32_t kLastCell = 4;
    if (Level < std::numeric_limits<int32_t>::max()) ++Level;
    // Goes 3, 4, 0, 1. The >= also brings a loaded value above 4 back to 0. The place moves on
    // even when Level is held at its maximum.
    cellProgess = cellProgess >= kLastCell ? 0 : cellProgess + 1;
}

void PlayerData::AddCoins(int32_t amount) {
    using Limits = std::numeric_limits<int32_t>;
    // The sum is taken in 64 bits, where it cannot overflow, and then clamped: 2147483600 + 100
    // gives 2147483647. A negative amount lowers the balance.
    Coins = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Coins} + amount, Limits::min(), Limits::max()));
}

std::string PlayerData::ToJson() const {
    // ordered_json keeps insertion order, where plain json would sort by name, so the order of
    // these assignments is the order in the stored text.
    nlohmann::ordered_json object;
    object["Level"] = Level;
    object["Vibration"] = Vibration;
    object["musicOpen"] = musicOpen;
    object["Coins"] = Coins;
    object["cellProgess"] = cellProgess;
    object["PlayerType"] = PlayerType;
    object["skinGotList"] = skinGotList;
    object["overSkinReward"] = overSkinReward;
    // Invalid UTF-8 in a name cannot be stored as JSON; it is written as U+FFFD rather than lost whole.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Members are applied one by one, so a throw leaves the earlier ones already changed.
// SingletonData::Parse fills a local record, which is then dropped whole.
void PlayerData::FillFromJson(const nlohmann::json& object) {
    ReadInt(object, "Level", Level);
    ReadBool(object, "Vibration", Vibration);
    ReadBool(object, "musicOpen", musicOpen);
    ReadInt(object, "Coins", Coins);
    ReadInt(object, "cellProgess", cellProgess);
    ReadString(object, "PlayerType", PlayerType);
    ReadStrings(object, "skinGotList", skinGotList);
    ReadBool(object, "overSkinReward", overSkinReward);
}

void PlayerData::OnSaved() const { GameTrace::Saved(Level, Coins); }

}  // namespace game
