// The layer matrix file: the shipped one gives the game's collision rules; a faulty one fails with the
// file and the fault named.
#include "engine/physics/LayerMatrix.h"

#include <gtest/gtest.h>

namespace {

// Checks engine::LayerMatrix through its two ways in: Load, which opens a path, and Parse, which
// takes the text together with a name to use in messages. Each gives a result that is asked ok()
// first, since the tests read value() only after success and error() only after failure. The tests
// share no state, and only the first depends on shipped content, so a change to those collision
// rules has to be matched in its table.
TEST(LayerMatrixTest, ShippedMatrixKeepsRagdollsOffCharactersAndThePreviewOffEverything) {
    const auto loaded =
        engine::LayerMatrix::Load(std::string(MATCHFALL_SOURCE_DIR) + "/content/physics/layers.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const engine::LayerMatrix& m = loaded.value();
    struct Case {
        int a, b;
        bool collide;
    };
    const Case cases[] = {
        // Platforms (Ground) carry characters and ragdolls alike; a moving player (Default) kicks a bot
        // through its body (Role) and never meets its ragdoll (Puppet).
        {0, 0, true},   {0, 6, true},   {0, 8, true},  {0, 9, true},  {6, 9, true},   {7, 9, true},
        {8, 9, true},   {9, 10, true},  {6, 6, true},  {6, 8, true},  {4, 7, true},   {4, 10, true},
        {0, 10, true},  {0, 7, false},  {6, 7, false}, {7, 7, false}, {7, 8, false},  {7, 10, false},
        {6, 10, false}, {8, 10, false}, {5, 0, false}, {5, 5, false}, {5, 31, false}, {3, 31, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.Collides(c.a, c.b), c.collide) << c.a << " with " << c.b;
        // Asked in both orders, so a pair listed once in the file must switch off both directions.
        EXPECT_EQ(m.Collides(c.b, c.a), c.collide) << c.b << " with " << c.a;
    }
    EXPECT_EQ(m.Find("Puppet"), 7);
    EXPECT_EQ(m.Name(7), "Puppet");
    // For layer 12 Name gives the number as text, so a message can still say which layer it means.
    EXPECT_EQ(m.Name(12), "12");
}

TEST(LayerMatrixTest, FaultyFilesNameTheFileAndTheFault) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The range must be checked before narrowing to int: 4294967296 is 2^32, whose low 32 bits are
    // 0, and 4294967297 would leave 1, both of which would pass as real layers.
    const Case cases[] = {
        {"{\"layers\": {\"A\": 1}, \"ignore\": [[\"A\", \"B\"]]}", "ignore[0]: unknown layer \"B\""},
        {"{\"ignore\": [[1]]}", "ignore[0]: expected a pair"},
        {"{\"ignore\": [[1, 32]]}", "unknown layer 32"},
        {"{\"layers\": {\"A\": 40}}", "layers.A: must be a layer number from 0 to 31"},
        // Numbers that an int would cut to a layer in range.
        {"{\"layers\": {\"A\": 4294967296}}", "layers.A: must be a layer number from 0 to 31"},
        {"{\"layers\": {\"A\": -4294967295}}", "layers.A: must be a layer number from 0 to 31"},
        {"{\"layers\": {\"A\": 18446744073709551615}}", "layers.A: must be a layer number from 0 to 31"},
        {"{\"ignore\": [[4294967297, 2]]}", "unknown layer 4294967297"},
        {"{\"layers\": {\"A\": 1, \"B\": 1}}", "already named"},
        {"{\"layer\": {}}", "unknown field \"layer\""},
        {"{\"ignore\": [[1, 2]]", "not valid JSON"},
        {"[]", "expected an object"},
    };
    for (const Case& c : cases) {
        const auto result = engine::LayerMatrix::Parse(c.text, "content/physics/test.json");
        ASSERT_FALSE(result.ok()) << c.text;
        // The colon and space are part of the check: the name given to Parse has to stand as a
        // prefix before the fault.
        EXPECT_NE(result.error().find("content/physics/test.json: "), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(c.expected), std::string::npos) << result.error();
    }
    const auto missing = engine::LayerMatrix::Load("/nonexistent/layers.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("/nonexistent/layers.json"), std::string::npos);
}

TEST(LayerMatrixTest, WildcardSwitchesALayerOffAgainstAll) {
    const auto result =
        engine::LayerMatrix::Parse(R"({"layers": {"Ghost": 3}, "ignore": [["*", "Ghost"]]})", "m");
    ASSERT_TRUE(result.ok()) << result.error();
    // The loop includes 3 itself, so the wildcard also stops two Ghost objects from meeting each
    // other.
    for (int other = 0; other < 32; ++other) EXPECT_FALSE(result.value().Collides(3, other)) << other;
    // A pair that no entry mentions still collides.
    EXPECT_TRUE(result.value().Collides(0, 1));
}

}  // namespace
