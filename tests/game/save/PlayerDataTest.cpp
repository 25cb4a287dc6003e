// The saved player record: the exact stored text of a new record, what loads through the plain and the
// compressed attempt, and stored texts that must give defaults with the two failure warnings.
#include "game/save/PlayerData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/save/CompressUtility.h"
#include "tests/game/save/ShellCommand.h"
#include "tests/support/TextFile.h"

namespace fs = std::filesystem;

namespace {

using game::PlayerData;

// Compared byte for byte, so member order, spelling and the lack of spaces are all part of the
// stored format. The advertisement counts have no member here because they are not saved.
constexpr const char* kNewRecordText =
    R"({"Level":1,"Vibration":true,"musicOpen":true,"Coins":0,"cellProgess":0,"PlayerType":"Skin_Good_0",)"
    R"("skinGotList":["Skin_Good_0"],"overSkinReward":false})";
// Successes are logged as warnings too, so the list of warnings shows the path a load took: plain
// text gives kNormalOk alone, compressed text gives kNormalFailed then kDecompressOk, and
// unreadable text gives both failures.
constexpr const char* kNormalOk = "----PlayerData---- Normal Get User Data Successed!";
constexpr const char* kNormalFailed = "----PlayerData---- Normal Get User Data failed!";
constexpr const char* kDecompressOk = "----PlayerData---- Decompress Get User Data Successed!";
constexpr const char* kDecompressFailed = "----PlayerData---- Decompress Get User Data failed!";

using testing_support::ReadFile;
using testing_support::WriteFile;

// Looks at the fields one by one so that a half-read record shows up: after a text such as
// {"Level":5,"Coi the level must be 1 again, not 5.
void ExpectDefaults(const PlayerData& data) {
    EXPECT_EQ(data.Level, 1);
    EXPECT_TRUE(data.Vibration);
    EXPECT_TRUE(data.musicOpen);
    EXPECT_EQ(data.Coins, 0);
    EXPECT_EQ(data.cellProgess, 0);
    EXPECT_EQ(data.PlayerType, "Skin_Good_0");
    EXPECT_EQ(data.skinGotList, std::vector<std::string>{"Skin_Good_0"});
    EXPECT_TRUE(data.dictForAdGetSkinProgress.empty());
    EXPECT_FALSE(data.overSkinReward);
}

// Gives each test its own store folder and an empty record slot, since both the store and the
// loaded record are shared by the whole process. The log hook collects what a load or a flush
// reports.
class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        char pattern[] = "/tmp/matchfall-playerdata-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        ASSERT_TRUE(engine::Prefs::Instance().Open(folder_));
        // Get hands out the record already loaded, so one left by an earlier test would hide the
        // text this test stores.
        PlayerData::DiscardLoadedForTests();
        hook_ =
            engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
                // Only the record's own messages: the store may warn about the odd texts some cases stage.
                if (type == engine::LogType::Warning && text.starts_with("----PlayerData----"))
                    warnings_.push_back(text);
                if (type == engine::LogType::Log) {
                    infos_.push_back(text);
                    // Samples the store at the moment the line is logged, which lets a test tell
                    // whether the message came before or after the write. A later info line
                    // overwrites the sample.
                    keyStoredAtInfo_ = engine::Prefs::Instance().HasKey("PlayerData");
                }
            });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture is destroyed.
        engine::Log::RemoveHook(hook_);
        engine::Log::SetEcho(true);
        PlayerData::DiscardLoadedForTests();
        // The store outlives the test, so its keys are cleared as well as the folder. The error
        // code overload below keeps a failed removal from throwing.
        engine::Prefs::Instance().DeleteAll();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // The record stored under "PlayerData" in the file on disk, as the next launch would read it.
    std::string StoredOnDisk() const {
        // The record is JSON text held as a string inside the JSON of the store file. Parsing the
        // outer layer removes its escaping, so the result can be compared with the record's own
        // text; a missing key throws.
        return nlohmann::json::parse(ReadFile(folder_ / "prefs.json")).at("PlayerData").get<std::string>();
    }
    // A restart: the store is read again from disk and the record slot is empty.
    void Restart() {
        ASSERT_TRUE(engine::Prefs::Instance().Open(folder_));
        PlayerData::DiscardLoadedForTests();
        // What follows then sees only the warnings of the next load. The info lines are kept.
        warnings_.clear();
    }

    fs::path folder_;
    // Warnings are limited to those starting with the record's own prefix, while info lines are
    // taken from any source.
    std::vector<std::string> warnings_, infos_;
    bool keyStoredAtInfo_ = false;
    int hook_ = 0;
};

// With nothing stored, Get returns defaults silently and leaves the store untouched; only
// FlushData creates the key.
TEST_F(PlayerDataTest, FreshInstallGivesDefaultsAndFirstFlushStoresTheExactText) {
    PlayerData& data = PlayerData::Get();
    ExpectDefaults(data);
    EXPECT_EQ(&PlayerData::Get(), &data) << "one shared record for the whole run";
    EXPECT_TRUE(warnings_.empty());
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("PlayerData")) << "loading must not write the store";

    data.FlushData();
    EXPECT_EQ(infos_, std::vector<std::string>{"Save success:PlayerData"});
    // The check above proves that the hook ran, so false here is a real sample and not just the
    // initial value.
    EXPECT_FALSE(keyStoredAtInfo_) << "the line is logged before the store is touched";
    EXPECT_EQ(StoredOnDisk(), kNewRecordText);

    // Python's own JSON reader accepts the stored file and gives back the same compact text.
    const std::string script =
        "import json,sys; p=json.load(open(sys.argv[1],encoding='utf-8')); r=json.loads(p['PlayerData']); "
        "assert list(r)==['Level','Vibration','musicOpen','Coins','cellProgess','PlayerType','skinGotList',"
        "'overSkinReward']; sys.stdout.write(json.dumps(r,separators=(',',':'),ensure_ascii=False))";
    // The script sits inside double quotes for the shell, which is why it uses only single quotes
    // itself. A failed assert in it ends python3 with a non-zero status, and CommandOutput reports
    // that as a test failure.
    EXPECT_EQ(CommandOutput("python3 -c \"" + script + "\" " + (folder_ / "prefs.json").string()),
              kNewRecordText);
}

TEST_F(PlayerDataTest, ChangedRecordSurvivesARestartButAdvertisementCountsDoNot) {
    PlayerData& data = PlayerData::Get();
    data.Level = 37;
    data.Vibration = false;
    // The largest 32-bit value, to show that it is written and read back without loss.
    data.Coins = 2147483647;
    data.cellProgess = 4;
    data.GotNewSkin("Skin_Rare_3");
    data.GotNewSkin("Skin_史诗_皮肤");
    // This skin is already in the default list, so the list ends with three names and not four.
    data.GotNewSkin("Skin_Good_0");
    data.PlayerType = "Skin_史诗_皮肤";
    data.overSkinReward = true;
    EXPECT_EQ(data.SetSkinAdGetProgress("Skin_Epic_1", 1), 1);
    // Each call adds one whatever the amount: the count goes from 1 to 2 here, not to 6.
    EXPECT_EQ(data.SetSkinAdGetProgress("Skin_Epic_1", 5), 2) << "the amount is not read";
    data.FlushData();
    EXPECT_EQ(StoredOnDisk(), R"({"Level":37,"Vibration":false,"musicOpen":true,"Coins":2147483647,)"
                              R"("cellProgess":4,"PlayerType":"Skin_史诗_皮肤","skinGotList":["Skin_Good_0",)"
                              R"("Skin_Rare_3","Skin_史诗_皮肤"],"overSkinReward":true})");

    Restart();
    // The earlier reference belongs to the discarded record, so only this one is read from here
    // on.
    const PlayerData& loaded = PlayerData::Get();
    EXPECT_EQ(warnings_, std::vector<std::string>{kNormalOk});
    EXPECT_EQ(loaded.Level, 37);
    EXPECT_FALSE(loaded.Vibration);
    EXPECT_EQ(loaded.Coins, 2147483647);
    EXPECT_EQ(loaded.cellProgess, 4);
    EXPECT_EQ(loaded.PlayerType, "Skin_史诗_皮肤");
    EXPECT_EQ(loaded.skinGotList, (std::vector<std::string>{"Skin_Good_0", "Skin_Rare_3", "Skin_史诗_皮肤"}));
    EXPECT_TRUE(loaded.overSkinReward);
    EXPECT_EQ(loaded.GetSkinAdGetProgress("Skin_Epic_1"), 0);
}

// Works on a local record, so neither the store nor the shared slot is involved.
TEST_F(PlayerDataTest, SkinOperations) {
    PlayerData data;
    data.GotNewSkin("Skin_Good_0");
    EXPECT_EQ(data.skinGotList.size(), 1u);
    EXPECT_FALSE(data.HadSkin("skin_good_0")) << "names compare case-sensitively";
    EXPECT_TRUE(data.HadSkin("Skin_Good_0"));
    EXPECT_EQ(data.GetSkinAdGetProgress("Skin_Best_2"), 0);
    data.PlayerType = "Skin_Best_2";
    data.ReInit();
    EXPECT_EQ(data.PlayerType, "Skin_Good_0");
}

// Calls GetData directly, without the store. A member present in the text replaces the default and
// an absent one keeps it, so an empty skin list really gives no skins instead of the default one.
// Numbers are not checked for sense: a level of -4 loads as it is.
TEST_F(PlayerDataTest, PlainTextsLoadMatchingMembersByName) {
    struct Case {
        std::string name, text;
        int level;
        bool overSkinReward;
        std::vector<std::string> skins;
    };
    const std::vector<Case> cases = {
        {"member missing", R"({"Level":8,"Coins":0})", 8, false, {"Skin_Good_0"}},
        {"empty object", "{}", 1, false, {"Skin_Good_0"}},
        {"unknown members ignored",
         R"({"Level":3,"Gems":[1,{"a":null}],"overSkinReward":true})",
         3,
         true,
         {"Skin_Good_0"}},
        {"members in another order", R"({"skinGotList":[],"overSkinReward":true,"Level":-4})", -4, true, {}},
        {"stored counts are not read",
         R"({"dictForAdGetSkinProgress":{"Skin_Fine_1":3},"Level":2})",
         2,
         false,
         {"Skin_Good_0"}},
        {"whitespace and escapes",
         "{ \"Level\" : 12 ,\n \"skinGotList\" : [\"Skin_\\u4e2d\"] }",
         12,
         false,
         {"Skin_中"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings_.clear();
        const std::optional<PlayerData> data = PlayerData::GetData(c.text);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(warnings_, std::vector<std::string>{kNormalOk});
        EXPECT_EQ(data->Level, c.level);
        EXPECT_EQ(data->overSkinReward, c.overSkinReward);
        EXPECT_EQ(data->skinGotList, c.skins);
        EXPECT_TRUE(data->dictForAdGetSkinProgress.empty());
        EXPECT_EQ(data->PlayerType, "Skin_Good_0");
    }
    warnings_.clear();
    // No value and no warning together mean that nothing was saved, which keeps a first launch
    // apart from a damaged record.
    EXPECT_FALSE(PlayerData::GetData("").has_value());
    EXPECT_TRUE(warnings_.empty()) << "an empty text is a fresh install, not an error";
}

TEST_F(PlayerDataTest, TextFromTheBzip2CommandLoadsThroughTheSecondAttempt) {
    const std::string json = R"({"Level":23,"Coins":450,"PlayerType":"Skin_稀有_2","cellProgess":2})";
    WriteFile(folder_ / "record.json", json);
    const std::string compressed =
        CommandOutput("bzip2 -9 -c " + (folder_ / "record.json").string() + " | base64 -w0");
    ASSERT_TRUE(compressed.starts_with("QlpoOT")) << compressed;
    // Stored before the first Get, because the record is loaded once and then reused.
    engine::Prefs::Instance().SetString("PlayerData", compressed);

    const PlayerData& data = PlayerData::Get();
    EXPECT_EQ(warnings_, (std::vector<std::string>{kNormalFailed, kDecompressOk}));
    EXPECT_EQ(data.Level, 23);
    EXPECT_EQ(data.Coins, 450);
    EXPECT_EQ(data.cellProgess, 2);
    EXPECT_EQ(data.PlayerType, "Skin_稀有_2");
    // The text has no such member, so the default has to survive the compressed path too.
    EXPECT_TRUE(data.Vibration);

    // Writing back always uses the plain form.
    data.FlushData();
    EXPECT_TRUE(StoredOnDisk().starts_with(R"({"Level":23,)"));
}

std::string RandomBytes(size_t size) {
    // The fixed seed and the standard's exact definition of this generator give the same bytes in
    // each run and on each platform.
    std::mt19937 bytes(99);
    std::string out;
    for (size_t i = 0; i < size; ++i) out += static_cast<char>(bytes() & 0xff);
    return out;
}

// A value of the wrong kind is reported once and neither text attempt is made, so the two usual
// failure messages must not appear.
TEST_F(PlayerDataTest, ANumberStoredUnderTheKeyGivesDefaultsWithAWarning) {
    engine::Prefs::Instance().SetInt("PlayerData", 7);
    ExpectDefaults(PlayerData::Get());
    EXPECT_EQ(warnings_, std::vector<std::string>{"----PlayerData---- Stored value is not a text; a new record is used"});
}

TEST_F(PlayerDataTest, AWinRaisesTheLevelWrapsTheGroupAndPaysOverTheWholeRangeOfSavedValues) {
    struct Case {
        int32_t level, cell, nextLevel, nextCell;
    };
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    // The level rises by one and stops at the maximum. The group counter rises by one and returns
    // to 0 on reaching 5: 3 gives 4, 4 gives 0, and the maximum also gives 0. Negative values just
    // count up. Loading accepts such values, so raising them must not overflow.
    for (const Case c : {Case{1, 0, 2, 1}, Case{5, 4, 6, 0}, Case{kMax, kMax, kMax, 0}, Case{kMax - 1, 3, kMax, 4},
                         Case{kMin, kMin, kMin + 1, kMin + 1}, Case{-1, -1, 0, 0}}) {
        PlayerData record;
        record.Level = c.level;
        record.cellProgess = c.cell;
        record.RaiseLevel();
        EXPECT_EQ(record.Level, c.nextLevel) << c.level;
        EXPECT_EQ(record.cellProgess, c.nextCell) << c.cell;
    }
    // The balance is held within the 32-bit range: kMax - 10 plus 270 would pass the top and stays
    // at kMax, and kMin minus 1 stays at kMin. Inside the range it is a plain sum, as in -5 + 90 =
    // 85.
    for (const auto& [coins, paid, balance] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {0, 90, 90}, {kMax - 10, 270, kMax}, {kMax, 90, kMax}, {kMin, -1, kMin}, {-5, 90, 85}}) {
        PlayerData record;
        record.Coins = coins;
        record.AddCoins(paid);
        EXPECT_EQ(record.Coins, balance) << coins << " + " << paid;
    }
}

TEST_F(PlayerDataTest, UnreadableTextsGiveDefaultsWithBothFailureWarnings) {
    const std::string bomb = CommandOutput("head -c 16777216 /dev/zero | bzip2 -9 | base64 -w0");
    // Well-formed JSON whose padding alone fills the bound, so the members around it push the text
    // over. If the bound were not applied, this case would load with level 9.
    const std::string validButHuge = game::CompressUtility::CompressString(
        R"({"Level":9,"pad":")" + std::string(game::CompressUtility::kMaxDecompressedBytes, 'x') + R"("})");
    const std::string record = game::CompressUtility::CompressString(R"({"Level":9})");
    // Types must match exactly, with no conversion from 1 to true or from "5" to 5. The integer
    // cases lie just outside the 32-bit range: 2147483648 is one above the maximum and -2147483649
    // one below the minimum. The plain texts have to fail the second attempt as well, since they
    // are not Base64 of a bzip2 stream.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "abc"},
        {"truncated JSON", R"({"Level":5,"Coi)"},
        {"integer out of range", R"({"Level":2147483648})"},
        {"negative out of range", R"({"Coins":-2147483649})"},
        {"huge integer", R"({"Coins":123456789012345678901234567890})"},
        {"float for an integer", R"({"Coins":1.5})"},
        {"string for an integer", R"({"Level":"5"})"},
        {"number for a boolean", R"({"Vibration":1})"},
        {"null for a string", R"({"PlayerType":null})"},
        {"string for the list", R"({"skinGotList":"Skin_Good_0"})"},
        {"number in the list", R"({"skinGotList":["Skin_Good_0",3]})"},
        {"array at top", "[1,2]"},
        {"number at top", "5"},
        {"random bytes", RandomBytes(512)},
        {"bzip2 bomb", bomb},
        {"valid record past the bound", validButHuge},
        {"compressed text cut short", record.substr(0, record.size() - 8)},
        {"compressed non-record", game::CompressUtility::CompressString("hello")},
        {"Base64 of no bzip2 stream", "aGVsbG8gd29ybGQ="},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Has to come before the new text is set and read: it empties the slot, so Get loads this
        // case's text instead of returning the defaults left by the previous one.
        Restart();
        engine::Prefs::Instance().SetString("PlayerData", text);
        const PlayerData& data = PlayerData::Get();
        EXPECT_EQ(warnings_, (std::vector<std::string>{kNormalFailed, kDecompressFailed}));
        ExpectDefaults(data);
        // Falling back to defaults happens in memory only, so the stored text is not lost by a
        // failed load.
        EXPECT_EQ(engine::Prefs::Instance().GetString("PlayerData"), text)
            << "the bad text stays until a write";
    }
}

}  // namespace
