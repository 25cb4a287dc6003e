// Field lists: every built-in value type reads what content writes and rejects what it should, with
// the field named; a written record reads back equal; subclasses see their base's fields; an editor
// can learn each field's shape.
#include "engine/content/FieldList.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"

namespace contenttest {
namespace {

using engine::ContentErrors;
using engine::FieldKind;
using engine::FieldReader;
using engine::FieldsFor;
using engine::Json;

// Reads the text over whatever the record already holds: a field the text does not name keeps its
// value. Tests rely on this both for defaults and for reading twice into one record.
ContentErrors ReadInto(AllTypes& out, const std::string& text) {
    ContentErrors errors;
    // The file name is a label for errors and no such file is opened, since the text comes from
    // the argument. The reader puts its faults into the list returned below.
    FieldReader reader("settings.json", errors);
    // Sets the object name that the errors carry; the bad value test expects to get it back.
    reader.SetObject("Object");
    engine::ReadFields(FieldsFor<AllTypes>(), &out, Json::parse(text), reader);
    return errors;
}

// Mixes the accepted spellings on purpose: a whole number for a float, an enum once by number and
// elsewhere by name, and an empty record in a list. The label goes beyond ASCII to check that text
// comes through unchanged.
TEST(FieldList, ReadsEveryBuiltInType) {
    AllTypes v;
    const ContentErrors errors = ReadInto(v, R"({
        "flag": true, "count": -7, "small": 255, "speed": 2, "precise": 0.125, "label": "平台",
        "size": [1, 2], "offset": [1.5, -2, 3], "tilt": [0, 90, 0], "tint": "#ff800040",
        "theme": "Canyon", "numbers": [3, 4, 5], "switches": [true, false, true],
        "level": {"levelThemeType": 1, "matchSpriteMax": ["cat", "dog"]},
        "levels": [{"levelThemeType": "Meadow"}, {}]
    })");
    ASSERT_TRUE(errors.empty()) << engine::Describe(errors);
    EXPECT_TRUE(v.flag);
    EXPECT_EQ(v.count, -7);
    EXPECT_EQ(v.small, 255);
    EXPECT_FLOAT_EQ(v.speed, 2.0f);
    EXPECT_DOUBLE_EQ(v.precise, 0.125);
    EXPECT_EQ(v.label, "平台");
    EXPECT_EQ(v.size, engine::Vec2(1, 2));
    EXPECT_EQ(v.offset, engine::Vec3(1.5f, -2, 3));
    // The rotation is judged by what it does to a vector, because a quaternion and its negative
    // are the same rotation and comparing their parts could fail for a right answer.
    const engine::Vec3 forward = v.tilt * engine::Vec3::Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);  // 90 degrees about y turns forward into right
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(v.tint.r, 1.0f);
    // The colour is #ff800040, two hex digits a channel: 80 is 128, so green is 128/255, and the
    // last pair, 40, is 64, so alpha is 64/255.
    EXPECT_FLOAT_EQ(v.tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(v.tint.b, 0.0f);
    EXPECT_FLOAT_EQ(v.tint.a, 64.0f / 255.0f);
    EXPECT_EQ(v.theme, Theme::Canyon);
    EXPECT_EQ(v.numbers, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(v.switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(v.level.levelThemeType, Theme::Meadow);
    EXPECT_EQ(v.level.matchSpriteMax, (std::vector<std::string>{"cat", "dog"}));
    // Stops the test if the count is wrong, since the next lines index into the list.
    ASSERT_EQ(v.levels.size(), 2u);
    EXPECT_EQ(v.levels[0].levelThemeType, Theme::Meadow);
    // The second element was written as {}, so it exists but keeps the record's own defaults.
    EXPECT_EQ(v.levels[1].levelThemeType, Theme::Default);
}

// One record is read three times so that leftovers would show. The second read sets alpha to 0.5,
// and the third gives no alpha and must end at 1, not at the 0.5 left from before.
TEST(FieldList, ColoursTakeThreeOrFourChannels) {
    AllTypes v;
    ASSERT_TRUE(ReadInto(v, R"({"tint": [0.1, 0.2, 0.3]})").empty());
    EXPECT_EQ(v.tint, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    ASSERT_TRUE(ReadInto(v, R"({"tint": [0.1, 0.2, 0.3, 0.5]})").empty());
    EXPECT_EQ(v.tint, engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
    ASSERT_TRUE(ReadInto(v, R"({"tint": "#00FF00"})").empty());
    EXPECT_EQ(v.tint, engine::Color(0, 1, 0, 1));
}

// One faulty input and the report it must cause. The field is a path from the record, such as
// levels[1].levelThemType, with list positions counted from 0.
struct BadValue {
    const char* json;
    const char* field;
    // Needs to be just a part of the real message, so cases can quote the telling words and leave
    // out the rest.
    const char* message;
};

// The test framework finds this by the argument's namespace and uses it to show a parameter;
// without it a case would be shown as raw bytes.
void PrintTo(const BadValue& value, std::ostream* out) {
    *out << value.json;
}

class FieldListBadValue : public ::testing::TestWithParam<BadValue> {};

// Covers both halves of the rule for bad input: one fault gives one error at the right place, and
// the record stays as it was.
TEST_P(FieldListBadValue, IsReportedAtItsFieldAndLeavesTheDefault) {
    AllTypes v;
    const ContentErrors errors = ReadInto(v, GetParam().json);
    // Exactly one error, so a fault may not set off others. It also guards the indexing below.
    ASSERT_EQ(errors.size(), 1u) << engine::Describe(errors);
    EXPECT_EQ(errors[0].file, "settings.json");
    EXPECT_EQ(errors[0].object, "Object");
    EXPECT_EQ(errors[0].field, GetParam().field);
    EXPECT_NE(errors[0].message.find(GetParam().message), std::string::npos) << errors[0].message;
    const AllTypes defaults;
    // The record has no comparison of its own, so both sides are written out and compared as JSON.
    // This also catches half-read lists: [1, true] must leave numbers empty, not holding the 1.
    EXPECT_EQ(engine::WriteFields(FieldsFor<AllTypes>(), &v),
              engine::WriteFields(FieldsFor<AllTypes>(), &defaults));
}

// The numeric cases sit just past what a field can hold. 3000000000 is above the int limit of
// 2147483647, and 1e300 is a fine double but far above the largest float, about 3.4e38. A fault in
// a list names the element, so [1, true] is reported at numbers[1] and not at numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldListBadValue,
    ::testing::Values(BadValue{R"({"flag": 1})", "flag", "expected true or false, got the number 1"},
                      BadValue{R"({"count": 2.5})", "count", "expected a whole number, got the number 2.5"},
                      BadValue{R"({"count": "3"})", "count", "expected a whole number"},
                      BadValue{R"({"count": 3000000000})", "count", "out of range"},
                      BadValue{R"({"small": 256})", "small", "out of range (0 to 255)"},
                      BadValue{R"({"small": -1})", "small", "out of range"},
                      BadValue{R"({"copies": 2000000000})", "copies", "2000000000 is out of range (1 to 100)"},
                      BadValue{R"({"copies": 0})", "copies", "out of range (1 to 100)"},
                      BadValue{R"({"speed": "fast"})", "speed", "expected a number, got the text \"fast\""},
                      BadValue{R"({"speed": 1e300})", "speed", "out of range"},
                      BadValue{R"({"label": 5})", "label", "expected a text"},
                      BadValue{R"({"size": [1]})", "size", "expected [x, y]"},
                      BadValue{R"({"offset": [1, 2, "3"]})", "offset", "expected [x, y, z]"},
                      BadValue{R"({"offset": [1, 1e300, 0]})", "offset", "expected [x, y, z]"},
                      BadValue{R"({"tilt": [0, 0, 0, 1]})", "tilt", "Euler angles in degrees"},
                      BadValue{R"({"tint": "#12345"})", "tint", "expected a colour"},
                      BadValue{R"({"tint": "#gg0000"})", "tint", "expected a colour"},
                      BadValue{R"({"tint": [1, 1]})", "tint", "expected a colour"},
                      BadValue{R"({"theme": "Glacier"})", "theme",
                               "is not a Theme (one of Default, Meadow, Canyon)"},
                      BadValue{R"({"theme": 7})", "theme", "is not a Theme"},
                      BadValue{R"({"numbers": 3})", "numbers", "expected a list, got the number 3"},
                      BadValue{R"({"numbers": [1, true]})", "numbers[1]", "expected a whole number"},
                      BadValue{R"({"switches": [true, 0]})", "switches[1]", "expected true or false"},
                      BadValue{R"({"level": []})", "level", "expected an object with fields of LevelRecord"},
                      BadValue{R"({"levels": [{}, {"levelThemType": 1}]})", "levels[1].levelThemType",
                               "LevelRecord has no field 'levelThemType' (did you mean 'levelThemeType'?)"},
                      BadValue{R"({"spede": 1})", "spede", "has no field 'spede' (did you mean 'speed'?)"},
                      BadValue{R"({"level": {"progessHead": "Head"}})", "level.progessHead",
                               "references to scene objects are only allowed in scene and template files"}));

// Writes a record, reads the result into a second one and writes that again; equal text both times
// means nothing was lost or changed on the way.
TEST(FieldList, WrittenValuesReadBackEqual) {
    AllTypes original;
    ASSERT_TRUE(ReadInto(original, R"({
        "flag": true, "count": 12, "small": 9, "speed": 0.75, "precise": 1e-9, "label": "x", "size": [3, 4],
        "offset": [1, 2, 3], "tilt": [10, 20, 30], "tint": [0.25, 0.5, 0.75, 1], "theme": "Meadow",
        "numbers": [1], "switches": [false, true], "level": {"matchSpriteMax": ["a"]},
        "levels": [{"levelThemeType": "Canyon"}]
    })")
                    .empty());
    const Json written = engine::WriteFields(FieldsFor<AllTypes>(), &original);
    AllTypes copy;
    // The written form includes progessHead references that lead nowhere, so this also shows that
    // writing an empty reference yields something a file without scene objects may hold.
    ASSERT_TRUE(ReadInto(copy, written.dump()).empty());
    const Json rewritten = engine::WriteFields(FieldsFor<AllTypes>(), &copy);
    EXPECT_EQ(rewritten.dump(), written.dump());
    // Enums are written by name, not by number, so reordering the values would not change the
    // meaning of written content.
    EXPECT_EQ(written["theme"], "Meadow");
    // The angle between the two rotations is measured with a tolerance, since going through Euler
    // angles and back rounds.
    EXPECT_NEAR(engine::Angle(copy.tilt, original.tilt), 0.0f, 0.01f);
}

TEST(FieldList, SubclassesListTheirBaseFieldsFirst) {
    EXPECT_EQ(FieldsFor<DefaultLevelTheme>().Names(),
              (std::vector<std::string_view>{"m_Theme", "m_SkyColor", "banTheme"}));
    // A subclass without a list of its own has exactly its base's.
    EXPECT_EQ(FieldsFor<MeadowLevelTheme>().Names(),
              (std::vector<std::string_view>{"m_Theme", "m_SkyColor"}));

    // The list of names alone does not prove that inherited fields reach the right memory, so a
    // subclass object is filled through them here.
    DefaultLevelTheme theme;
    ContentErrors errors;
    FieldReader reader("scene.json", errors);
    engine::ReadFields(FieldsFor<DefaultLevelTheme>(), &theme,
                       Json::parse(R"({"m_Theme": "Canyon", "m_SkyColor": [0, 0, 1], "banTheme": true})"),
                       reader);
    ASSERT_TRUE(errors.empty()) << engine::Describe(errors);
    EXPECT_EQ(theme.m_Theme, Theme::Canyon);
    EXPECT_EQ(theme.m_SkyColor, engine::Color(0, 0, 1));
    EXPECT_TRUE(theme.banTheme);
}

TEST(FieldList, ShapesDescribeFieldsForAnEditor) {
    const engine::FieldSet& set = FieldsFor<Manager>();
    // The name must be one that Manager::Fields lists, as the found pointer is used at once.
    const auto kindOf = [&](std::string_view name) { return set.Find(name)->shape.kind; };
    EXPECT_EQ(kindOf("ClearData"), FieldKind::Bool);
    EXPECT_EQ(kindOf("readyRunTime"), FieldKind::Float);
    EXPECT_EQ(kindOf("BoardParent"), FieldKind::Reference);

    const engine::FieldShape& boards = set.Find("boardsSources")->shape;
    EXPECT_EQ(boards.kind, FieldKind::List);
    EXPECT_EQ(boards.typeName, "list<Ref<Board>>");
    // A list describes its elements by a nested shape. It must be there before the next line
    // follows it.
    ASSERT_TRUE(boards.element);
    EXPECT_EQ(boards.element->kind, FieldKind::Reference);

    const engine::FieldShape& configs = set.Find("levelConfigs")->shape;
    ASSERT_TRUE(configs.element);
    ASSERT_EQ(configs.element->kind, FieldKind::Record);
    ASSERT_NE(configs.element->record, nullptr);
    // Walks down as an editor would: from the list to its element, from the element to the
    // record's own field set, and from there to the enum field.
    const engine::FieldShape& theme = configs.element->record->Find("levelThemeType")->shape;
    EXPECT_EQ(theme.kind, FieldKind::Enum);
    EXPECT_EQ(theme.enumNames, (std::vector<std::string>{"Default", "Meadow", "Canyon"}));
}

// Lists the same name twice on purpose, and is kept apart from the shared fixture types so no
// other test meets its assertion.
struct Twice {
    int a = 0;
    static void Fields(engine::FieldList<Twice>& f) {
        f("a", &Twice::a);
        f("a", &Twice::a);
    }
};

TEST(FieldList, AFieldDeclaredTwiceIsAnAssertionAndKeptOnce) {
    std::vector<std::string> asserts;
    // The hook has to be in place before the field list is first asked for below, as the assertion
    // is logged during that call.
    const int hook =
        engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Assert) asserts.push_back(text);
        });
    engine::Log::SetEcho(false);
    EXPECT_EQ(FieldsFor<Twice>().fields.size(), 1u);
    // Removed before the checks that can leave the test early: the hook refers to the local
    // asserts list and must not outlive it.
    engine::Log::RemoveHook(hook);
    engine::Log::SetEcho(true);
    ASSERT_EQ(asserts.size(), 1u);
    EXPECT_NE(asserts[0].find("'a' of Twice is declared twice"), std::string::npos);
}

}  // namespace
}  // namespace contenttest
