// The shipped rig, clips and controller load and carry what the characters ask for; faulty content
// fails at load with the file and the fault named.
#include <filesystem>
#include <fstream>
#include <regex>

#include "AnimFixture.h"

using namespace anim_test;
namespace fs = std::filesystem;

namespace {

// The content is tested from two sides. The shipped set is read through Shipped(), which loads it
// once and shares it, so nothing here may alter it. Faults are planted by ContentCopy in a folder
// of its own, and AnimationSet::Load runs on that copy and has to hand back an error text that is
// searched for the path and a fragment of the message. Looks skip the disk: their JSON is given as
// text and parsed against the shipped rig.
TEST(AnimationContentTest, ShippedSetHasEveryStateAndParameterTheCharactersUse) {
    const engine::AnimatorController& c = *Shipped().controller;
    std::vector<std::string> states = {"Idle", "Stand 8"};
    // With the two names above, the loops give 2 + 6 + 10 + 4 = 22 states, the same number as the
    // clip names expected further down.
    for (int i = 1; i <= 6; ++i) states.push_back("Run " + std::to_string(i));
    for (int i = 1; i <= 10; ++i) states.push_back("Pose " + std::to_string(i));
    for (int i = 1; i <= 4; ++i) states.push_back("Dance " + std::to_string(i));
    for (const auto& s : states) EXPECT_GE(c.FindState(s), 0) << s;
    const std::pair<const char*, engine::ParameterType> parameters[] = {
        {"IsRun", engine::ParameterType::Trigger},       {"RunType", engine::ParameterType::Int},
        {"IsStandPose", engine::ParameterType::Trigger}, {"StandPoseType", engine::ParameterType::Int},
        {"IsDance", engine::ParameterType::Trigger},     {"DanceType", engine::ParameterType::Int},
        {"IsStand", engine::ParameterType::Trigger},     {"Shoot", engine::ParameterType::Trigger},
    };
    for (const auto& [name, type] : parameters) {
        const int i = c.FindParameter(name);
        // A missing name gives a negative index. The test has to stop here, because the cast to
        // size_t below would turn it into a huge index into the parameters.
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(c.parameters[static_cast<size_t>(i)].type, type) << name;
    }
    // The order counts as well as the number: Idle has to come first in the list.
    EXPECT_EQ(c.ClipNames().front(), "Idle");
    EXPECT_EQ(c.ClipNames().size(), 22u);
    // The ragdoll: pelvis, chest, head, upper and lower arms and legs.
    EXPECT_EQ(Shipped().rig->ragdoll.size(), 11u);
}

// A copy of the shipped folder in a temporary folder, removed afterwards; one file of it can be changed.
class ContentCopy {
public:
    ContentCopy() {
        engine::Log::SetEcho(false);
        // mkdtemp writes the unique ending over the six X's in place, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/matchfall-anim-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        // The target already exists, so the contents land directly in it. The recursive option
        // brings the clips subfolder along, which the clip cases edit.
        fs::copy(ContentFolder(), folder_, fs::copy_options::recursive);
    }
    ~ContentCopy() { fs::remove_all(folder_); }
    // Two objects holding one path would both delete the folder, the first of them while the other
    // still used it.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const fs::path& folder() const { return folder_; }

    // Replaces the first match of `pattern` in the file; false when nothing matched.
    bool Change(const std::string& file, const std::string& pattern, const std::string& replacement) {
        // An unreadable file gives empty text, so a pattern that needs characters finds nothing
        // there and the result is false.
        const fs::path path = folder_ / file;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The pattern is a regular expression, which is why the tables escape brackets and braces
        // that are meant literally. Replacing just the first match keeps the fault at one known
        // place, so an expected message can name an index such as bones[1].
        const std::string changed = std::regex_replace(text, std::regex(pattern), replacement,
                                                       std::regex_constants::format_first_only);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the caller loads the folder.
        std::ofstream(path, std::ios::trunc) << changed;
        return changed != text;
    }

private:
    fs::path folder_;
};

TEST(FaultyContent, EveryFaultNamesItsFileAndWhatIsWrong) {
    struct Case {
        const char* file;
        const char* pattern;
        const char* replacement;
        const char* expected;
    };
    // A row is one edit and the message it must cause. Some faults come about indirectly: deleting
    // the Hips body moves the next one, which has a joint, to ragdoll[0], where a joint is
    // refused. Deleting the "when" list leaves a transition with neither a condition nor an exit
    // time. Changing "RunType == 1" to 1.5 keeps the parameter valid but compares an int with a
    // fraction.
    const Case cases[] = {
        {"humanoid.rig.json", "\"parent\": \"Hips\"", "\"parent\": \"Pelvis\"",
         "bones[1].parent: no earlier bone named \"Pelvis\""},
        {"humanoid.rig.json", "\"color\": \"top\"", "\"color\": \"shirt\"", "no palette slot \"shirt\""},
        {"humanoid.rig.json", "\"type\": \"sphere\"", "\"type\": \"cone\"", "unknown shape \"cone\""},
        {"humanoid.rig.json", "\"size\": \\[0.30, 0.18, 0.20\\]", "\"size\": [0.30, -1, 0.20]",
         "sizes must be above zero"},
        {"humanoid.rig.json", "\"low\": -150", "\"low\": 20", "ragdoll[4].joint.low: must lie in [-180, 0]"},
        {"humanoid.rig.json", "\\{\"bone\": \"Hips\", \"collider\": \"box\", \"mass\": 0.16\\},", "",
         "ragdoll[0].joint: the first body is the root"},
        {"humanoid.rig.json", "\"offset\": \\[0, 0.82, 0\\]", "\"offset\": [0, 0.82]",
         "bones[0].offset: expected [x, y, z]"},
        {"humanoid.rig.json", "\\]\n\\}", "]", "not valid JSON"},
        {"clips/Run1.json", "\"LeftUpperLeg\"", "\"LeftThigh\"",
         "Run1.json: rotations.LeftThigh: the rig has no bone"},
        {"clips/Run1.json", "\\[0.155, 0, 0, 0\\]", "[0.7, 0, 0, 0]", "key time outside the clip's length"},
        {"clips/Run1.json", "\\[0.31, 30, 0, 0\\]", "[0.1, 30, 0, 0]", "key times must rise"},
        {"clips/Run1.json", "\\[0.155, 0, 0, 0\\]", "[0.155, 0, 0]", "expected a key [time, x, y, z]"},
        {"clips/Idle.json", "\"loop\": true", "\"loop\": true, \"speed\": 2", "unknown field \"speed\""},
        {"clips/Idle.json", "\"name\": \"Idle\"", "\"name\": \"Run1\"", "a second clip named \"Run1\""},
        {"humanoid.controller.json", "\"clip\": \"Run2\"", "\"clip\": \"Run7\"",
         "states[2].clip: no clip \"Run7\""},
        {"humanoid.controller.json", "\"to\": \"Run 1\"", "\"to\": \"Run 9\"",
         "anyState[0].to: no state \"Run 9\""},
        {"humanoid.controller.json", "\"RunType == 1\"", "\"RunTipe == 1\"",
         "anyState[0].when[1]: no parameter \"RunTipe\""},
        {"humanoid.controller.json", "\"RunType == 1\"", "\"RunType == 1.5\"",
         "compare it with a whole number"},
        {"humanoid.controller.json", "\"RunType == 1\"", "\"IsRun == 1\"", "\"IsRun\" is not a number"},
        {"humanoid.controller.json", "\"defaultState\": \"Idle\"", "\"defaultState\": \"Sleep\"",
         "defaultState: no state \"Sleep\""},
        {"humanoid.controller.json", "\"int\"", "\"integer\"", "unknown parameter type \"integer\""},
        {"humanoid.controller.json", "\"when\": \\[\"IsStand\"\\], ", "",
         "needs a condition or an exit time"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps the faults apart; in a shared one the first fault would
        // still be there and could hide the next.
        ContentCopy copy;
        // Guards the table itself: if the content is reworded and a pattern no longer matches, the
        // unchanged files would load and the failure would point at the loader instead of the row.
        ASSERT_TRUE(copy.Change(c.file, c.pattern, c.replacement))
            << c.pattern << " matches nothing in " << c.file;
        const auto result = engine::AnimationSet::Load(copy.folder());
        ASSERT_FALSE(result.ok()) << c.expected;
        // The full path inside the temporary folder is looked for, so an error that gives the bare
        // file name is not enough.
        const std::string file = (copy.folder() / c.file).string();
        EXPECT_NE(result.error().find(file), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(c.expected), std::string::npos)
            << "expected \"" << c.expected << "\" in: " << result.error();
    }
}

TEST(FaultyContent, MissingFilesAreNamed) {
    ContentCopy copy;
    fs::remove(copy.folder() / "humanoid.controller.json");
    auto result = engine::AnimationSet::Load(copy.folder());
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("humanoid.controller.json: cannot be read"), std::string::npos)
        << result.error();
    // The controller is still missing at this point, so both faults are present. The error must
    // mention the clips, which means they are reported ahead of the controller.
    fs::remove_all(copy.folder() / "clips");
    result = engine::AnimationSet::Load(copy.folder());
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("clips"), std::string::npos) << result.error();
}

TEST(RigLookTest, LookIsCheckedAgainstTheRig) {
    const engine::RigDescription& rig = *Shipped().rig;
    struct Case {
        const char* text;
        const char* expected;  // empty: loads
    };
    // The rows mark out the accepted range: a head proportion of 1.3 loads and 3 does not, as the
    // limit is 2. An accessory's colour may be a slot name such as "hair" or a hex value, but
    // "#12345" is one digit short of the six in "#ff0000".
    const Case cases[] = {
        {R"({"palette": {"top": "#ff0000"}, "proportions": {"head": 1.3},
             "accessories": [{"bone": "Head", "shape": "box", "size": [0.3, 0.1, 0.3], "color": "hair"}]})",
         ""},
        {R"({"palette": {"cape": "#ff0000"}})", "palette.cape: the rig has no colour slot \"cape\""},
        {R"({"palette": {"top": "red"}})", "palette.top: expected a colour"},
        {R"({"proportions": {"head": 3}})", "proportions.head: a proportion lies in [0.5, 2]"},
        {R"({"proportions": {"neck": 1}})", "unknown field \"neck\""},
        {R"({"accessories": [{"bone": "Tail", "shape": "box", "size": [1, 1, 1], "color": "hair"}]})",
         "accessories[0].bone: the rig has no bone \"Tail\""},
        {R"({"accessories": [{"bone": "Head", "shape": "box", "size": [1, 1, 1], "color": "#12345"}]})",
         "accessories[0].color: expected a colour"},
    };
    for (const Case& c : cases) {
        const auto result = engine::RigLook::Parse(std::string_view(c.text), "content/skins/test.json", rig);
        // The conversion to std::string compares the characters; comparing the two pointers with
        // == would compare addresses.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(result.ok()) << result.error();
        } else {
            // Must end the test on an unexpected success, since the next lines read error(), which
            // belongs to a failed result.
            ASSERT_FALSE(result.ok()) << c.text;
            EXPECT_NE(result.error().find("content/skins/test.json: "), std::string::npos) << result.error();
            EXPECT_NE(result.error().find(c.expected), std::string::npos) << result.error();
        }
    }
}

}  // namespace
