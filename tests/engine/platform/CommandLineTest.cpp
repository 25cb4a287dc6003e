// Flags: good values parse, every bad flag or value is refused with a line naming it.
#include <gtest/gtest.h>

#include "engine/platform/CommandLine.h"

namespace {

// Builds the flag set that the tests parse against, one flag of each kind, with the allowed range
// as the last two values of the numeric ones. Parse returns a result that tests false on refusal
// and then leaves its message in the string passed in. A flag added here also belongs in the help
// test's list.
engine::CommandLine Flags() {
    return engine::CommandLine({{"headless", engine::FlagKind::Switch, "", "run without a window"},
                                {"seconds", engine::FlagKind::Number, "T", "game seconds", 0, 1e9},
                                {"seed", engine::FlagKind::Integer, "S", "random seed", 0, 4294967295.0},
                                {"trace", engine::FlagKind::Text, "FILE", "trace file"}});
}

TEST(CommandLine, ParsesSwitchesValuesAndInlineValues) {
    std::string error;
    // Covers both spellings of a value: as the next argument, and after an equals sign as in
    // --seed=7.
    const auto flags = Flags().Parse({"--headless", "--seconds", "12.5", "--seed=7", "--trace", "t.jsonl"}, error);
    ASSERT_TRUE(flags) << error;
    EXPECT_TRUE(flags->Has("headless"));
    EXPECT_DOUBLE_EQ(flags->Number("seconds"), 12.5);
    EXPECT_EQ(flags->Integer("seed"), 7);
    EXPECT_EQ(flags->Text("trace"), "t.jsonl");
    EXPECT_FALSE(flags->Has("absent"));
}

TEST(CommandLine, RefusesBadInputNamingIt) {
    // Each case pairs the arguments with the text the message must contain. The value -1 falls
    // below the minimum of 0 and 99999999999 lies above 4294967295, while nan compares false with
    // both bounds, so a plain below-or-above test would let it through.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--speed"}, "--speed"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "ten"}, "ten"},
        {{"--seconds", "-1"}, "-1"},
        {{"--seconds", "nan"}, "nan"},
        // Forms the whole numbers refuse are refused for seconds too.
        {{"--seconds", " 5"}, " 5"},
        {{"--seconds", "+5"}, "+5"},
        {{"--seconds", "0x10"}, "0x10"},
        {{"--seconds", "5 "}, "5 "},
        {{"--seed", "+5"}, "+5"},
        {{"--seed", "0x10"}, "0x10"},
        {{"--seed", "1.5"}, "1.5"},
        {{"--seed", "99999999999"}, "99999999999"},
        {{"--headless=1"}, "--headless"},
        {{"--trace", ""}, "--trace"},
        {{"stray"}, "stray"},
    };
    for (const auto& [args, named] : cases) {
        // Declared afresh for each case, so an earlier message cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(Flags().Parse(args, error)) << args[0];
        EXPECT_NE(error.find(named), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, HelpListsEveryFlagOnOneLine) {
    const std::string help = Flags().Help("matchfall", "A game.");
    for (const char* name : {"--headless", "--seconds T", "--seed S", "--trace FILE"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

}  // namespace
