// The physics pieces setting as content and test programs give it: every form read, and every mistake
// named rather than taken for a default.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsPieces.h"

namespace {

using engine::PhysicsPieces;

// Reads PhysicsPieces from a short text with FromText and from JSON with Parse and Load, and
// compares the result with four flags written out in braces. A true flag means our own piece and
// false means Bullet's.
TEST(PhysicsPieces, TextNamesBulletsPieces) {
    struct Case {
        const char* text;
        PhysicsPieces pieces;
    };
    // The flags stand in the order broadphase, integration, capsuleBoxContacts, joints, so
    // "joints" clears just the fourth.
    const Case cases[] = {
        {"ours", PhysicsPieces::Ours()},
        {"bullet", PhysicsPieces::Bullets()},
        {"joints", {true, true, true, false}},
        {"broadphase,capsuleBoxContacts", {false, true, false, true}},
        {"integration", {true, false, true, true}},
    };
    for (const Case& c : cases) {
        const auto read = PhysicsPieces::FromText(c.text);
        ASSERT_TRUE(read) << c.text << ": " << read.error();
        EXPECT_EQ(read.value(), c.pieces) << c.text;
        // Text must give back the very string that was read.
        EXPECT_EQ(read.value().Text(), c.text);
    }
    EXPECT_FALSE(PhysicsPieces::FromText("joint"));
    // A trailing comma leaves an empty name, which is refused.
    EXPECT_FALSE(PhysicsPieces::FromText("joints,"));
}

TEST(PhysicsPieces, ContentFileChoosesEachPiece) {
    const auto read = PhysicsPieces::Parse(R"({"broadphase": "bullet", "joints": "ours"})", "pieces.json");
    ASSERT_TRUE(read) << read.error();
    // The two pieces the file leaves out come out as ours. The extra parentheses keep the commas
    // in braces from splitting the macro's arguments.
    EXPECT_EQ(read.value(), (PhysicsPieces{false, true, true, true}));

    for (const char* bad : {R"({"broadphase": "theirs"})", R"({"solver": "ours"})", R"(["ours"])", "{"}) {
        const auto failed = PhysicsPieces::Parse(bad, "pieces.json");
        ASSERT_FALSE(failed) << bad;
        EXPECT_NE(failed.error().find("pieces.json"), std::string::npos) << failed.error();
    }
}

TEST(PhysicsPieces, ShippedContentReads) {
    EXPECT_TRUE(PhysicsPieces::Load(MATCHFALL_SOURCE_DIR "/content/physics/pieces.json"));
}

}  // namespace
