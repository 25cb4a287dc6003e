// One shared, lazily loaded record per record type T, kept in the preference store under T's name.
// Loading tries the plain JSON form, then the compressed form, and falls back to a fresh record; no
// error leaves GetData. FlushData writes the compact JSON form and commits the store.
//
// T provides: a public default constructor giving the defaults, `static constexpr const char* kRecordName`,
// `std::string ToJson() const` (compact) and `void FillFromJson(const nlohmann::json&)`, which throws on
// a wrongly typed member; optionally `void OnSaved() const`, told when a flush reached the disk.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/save/CompressUtility.h"

namespace game {

template <typename T>
class SingletonData {
public:
    // The shared record, loaded on first use.
    static T& Get();
    // The record a stored text holds, or nothing when it is neither form.
    static std::optional<T> GetData(std::string_view text);
    // Writes this record to the store and commits it.
    void FlushData() const;

    // Tests only: forgets the loaded record so that the next Get() loads again, as after a restart.
    static void DiscardLoadedForTests() { _instance.reset(); }

private:
    // Throws on any fault of the text: syntax, a top level that is not an object, a wrongly typed member.
    static T Parse(std::string_view json);
    static void Warn(std::string_view what) {
        engine::Log::Warning("----" + std::string(T::kRecordName) + "---- " + std::string(what));
    }

    static inline std::unique_ptr<T> _instance;
};

template <typename T>
T& SingletonData<T>::Get() {
    if (_instance) return *_instance;
    const engine::Prefs& prefs = engine::Prefs::Instance();
    // The store also holds numbers; a number under the record's key is no record, and says so.
    if (prefs.HasKey(T::kRecordName) && prefs.GetString(T::kRecordName, "\x01") == "\x01")
        Warn("Stored value is not a text; a new record is used");
    std::optional<T> loaded = GetData(prefs.GetString(T::kRecordName));
    // A fresh record reaches the store only with the first FlushData.
    _instance = std::make_unique<T>(loaded ? std::move(*loaded) : T{});
    return *_instance;
}

template <typename T>
T SingletonData<T>::Parse(std::string_view json) {
    const nlohmann::json root = nlohmann::json::parse(json);
    if (!root.is_object()) throw std::runtime_error("the stored record is not a JSON object");
    T record;
    record.FillFromJson(root);
    return record;
}

template <typename T>
std::optional<T> SingletonData<T>::GetData(std::string_view text) {
    if (text.empty()) return std::nullopt;
    try {
        T record = Parse(text);
        Warn("Normal Get User Data Successed!");
        return record;
    } catch (const std::exception&) {
        Warn("Normal Get User Data failed!");
    }
    try {
        T record = Parse(CompressUtility::DecompressString(text));
        Warn("Decompress Get User Data Successed!");
        return record;
    } catch (const std::exception&) {
        Warn("Decompress Get User Data failed!");
    }
    return std::nullopt;
}

template <typename T>
void SingletonData<T>::FlushData() const {
    engine::Log::Info("Save success:" + std::string(T::kRecordName));
    engine::Prefs& prefs = engine::Prefs::Instance();
    const T& record = static_cast<const T&>(*this);
    prefs.SetString(T::kRecordName, record.ToJson());
    if (!prefs.Save()) return;
    if constexpr (requires { record.OnSaved(); }) record.OnSaved();
}

}  // namespace game
