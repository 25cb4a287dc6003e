// The component registry: names map to classes both ways, registering again is harmless, a name taken
// by two classes is refused; short type names drop namespaces; settings files read through field lists.
#include "engine/content/ComponentRegistry.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/RecordFile.h"
#include "engine/content/TypeName.h"

namespace contenttest {
namespace {

// Empty types that differ in where they are declared: inside a class, as a template and in an
// unnamed namespace.
struct Outer {
    struct Inner {};
};
template <class T>
struct Box {};
namespace {
struct Hidden {};
}  // namespace

// Enclosing namespaces and classes are dropped, including the unnamed namespace around Hidden,
// whose printed form differs between compilers.
TEST(TypeName, IsTheClassNameWithoutScopes) {
    EXPECT_EQ(engine::TypeName<Board>(), "Board");
    EXPECT_EQ(engine::TypeName<Outer::Inner>(), "Inner");
    EXPECT_EQ(engine::TypeName<Hidden>(), "Hidden");
    // Dropping stops at the template's own name: what is inside the angle brackets keeps its
    // scope.
    EXPECT_EQ(engine::TypeName<Box<engine::Vec3>>(), "Box<engine::Vec3>");
    EXPECT_EQ(engine::TypeName<int>(), "int");
    // Being a static_assert, this also demands that the name can be worked out at compile time.
    static_assert(engine::TypeName<Theme>() == "Theme");
}

// A second component class, used to claim a name that Board already holds.
class Impostor : public engine::Behaviour<Impostor> {};

// Goes from name to class through Find, and from a live component back to its registered type
// through TypeOf.
TEST(ComponentRegistry, MapsNamesAndClassesBothWays) {
    RegisterTestComponents();
    RegisterTestComponents();  // a second call of a module's registration changes nothing
    const engine::ComponentType* board = engine::ComponentRegistry::Find("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->type(), std::type_index(typeid(Board)));
    // Compares addresses, not contents: the registry must hand out the one shared field list of
    // the class.
    EXPECT_EQ(&board->fields(), &engine::FieldsFor<Board>());
    // Names are matched by case, so a different capital is a different name.
    EXPECT_EQ(engine::ComponentRegistry::Find("board"), nullptr);

    engine::World world;
    engine::GameObject& object = world.CreateObject("Holder");
    engine::Component& added = board->AddTo(object);
    // The variable is a plain Component reference, so the type has to come from the object itself
    // and not from the declaration.
    EXPECT_EQ(engine::ComponentRegistry::TypeOf(added), board);
    EXPECT_TRUE(object.GetComponent<Board>());

    // A subclass is an instance of its base's registered type, and has its own exact type.
    const engine::ComponentType* theme = engine::ComponentRegistry::Find("LevelTheme");
    DefaultLevelTheme& sub = object.AddComponent<DefaultLevelTheme>();
    EXPECT_TRUE(theme->IsInstance(sub));
    // Unlike IsInstance, which accepts the base, TypeOf gives the exact class; writing a component
    // out under its base's name would lose banTheme.
    EXPECT_EQ(engine::ComponentRegistry::TypeOf(sub)->name(), "DefaultLevelTheme");

    const engine::ComponentType* transform = engine::ComponentRegistry::Find("Transform");
    ASSERT_NE(transform, nullptr);
    // The transform is found without the test registering it, but cannot be added like other
    // components; scene files set it through an object's "transform" key.
    EXPECT_FALSE(transform->addable());
    EXPECT_EQ(transform->fields().Names(), (std::vector<std::string_view>{"position", "rotation", "scale"}));
}

TEST(ComponentRegistry, RefusesANameTakenByAnotherClass) {
    // The rightful names must be taken first, since the outcome depends on who came earlier.
    RegisterTestComponents();
    std::vector<std::string> asserts;
    const int hook =
        engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Assert) asserts.push_back(text);
        });
    engine::Log::SetEcho(false);
    // The two calls clash in opposite ways: a second class for a taken name, then a second name
    // for a class already registered.
    engine::ComponentRegistry::Register<Impostor>("Board");
    engine::ComponentRegistry::Register<Board>("Board2");
    // The hook writes into the local list, so it goes before any check that could end the test.
    engine::Log::RemoveHook(hook);
    engine::Log::SetEcho(true);
    ASSERT_EQ(asserts.size(), 2u);
    EXPECT_NE(asserts[0].find("'Board' is registered for two classes"), std::string::npos);
    EXPECT_NE(asserts[1].find("registered again as 'Board2'"), std::string::npos);
    // The first registration wins in both clashes, so existing content keeps its meaning.
    EXPECT_EQ(engine::ComponentRegistry::Find("Board")->type(), std::type_index(typeid(Board)));
    EXPECT_EQ(engine::ComponentRegistry::Find("Board2"), nullptr);
}

// Object B carries two components so that the written form has to tell them apart where the
// field's type does not.
TEST_F(ContentTest, ReferencesAreWrittenAsPathsThatLoadBack) {
    Write("content/scene/game.json", R"({"objects": [
      {"name": "A", "children": [{"name": "B", "components": [{"type": "Board"}, {"type": "Platform"}]}]},
      {"name": "GM", "components": [{"type": "Manager", "boardsSources": ["A/B"], "BoardParent": "A/B",
                                     "completeParticle": "A", "anyComponent": "A/B#Platform"}]}
    ]})");
    ASSERT_TRUE(Load("content/scene/game.json").ok());
    const auto manager = world_.FindObjectOfType<Manager>();
    const engine::Json written = engine::WriteFields(engine::FieldsFor<Manager>(), manager.Get());
    // The field is a reference to a Board, which already says which component is meant, so the
    // path needs no "#Board".
    EXPECT_EQ(written["boardsSources"], engine::Json::array({"A/B"}));
    EXPECT_EQ(written["BoardParent"], "A/B");
    EXPECT_EQ(written["completeParticle"], "A");
    // Here the field accepts any component, so the type is written too; without it the text could
    // not be loaded again.
    EXPECT_EQ(written["anyComponent"], "A/B#Platform");
    // An empty list is written as an empty array and not left out.
    EXPECT_EQ(written["levelConfigs"], engine::Json::array());
}

// Game-wide tuning read from a settings file.
struct Tuning {
    float readyRunTime = 3.0f;
    int coinsPerWin = 90;
    std::vector<LevelRecord> levels;
    static void Fields(engine::FieldList<Tuning>& f) {
        f("readyRunTime", &Tuning::readyRunTime);
        f("coinsPerWin", &Tuning::coinsPerWin);
        f("levels", &Tuning::levels);
    }
};

TEST_F(ContentTest, ASettingsFileSetsTheFieldsItNames) {
    Write("content/settings/tuning.json",
          R"({"coinsPerWin": 120, "levels": [{"levelThemeType": "Canyon"}]})");
    // Starts from the defaults. The file leaves out readyRunTime, which must still be 3
    // afterwards.
    Tuning tuning;
    const engine::ContentErrors errors =
        engine::LoadRecordFile(root_, "content/settings/tuning.json", tuning);
    ASSERT_TRUE(errors.empty()) << engine::Describe(errors);
    EXPECT_EQ(tuning.coinsPerWin, 120);
    EXPECT_FLOAT_EQ(tuning.readyRunTime, 3.0f);
    ASSERT_EQ(tuning.levels.size(), 1u);
    EXPECT_EQ(tuning.levels[0].levelThemeType, Theme::Canyon);
}

// The good value 120 comes ahead of the bad one in the file, and coinsPerWin still has to stay at
// 90: a file is taken whole or not at all.
TEST_F(ContentTest, AWrongSettingsFileChangesNothing) {
    Write("content/settings/tuning.json", R"({"coinsPerWin": 120, "readyRunTime": "soon"})");
    Tuning tuning;
    const engine::ContentErrors errors =
        engine::LoadRecordFile(root_, "content/settings/tuning.json", tuning);
    ASSERT_EQ(errors.size(), 1u);
    // The text runs from file straight to field with no object between, because a settings file
    // has none.
    EXPECT_EQ(errors[0].ToString(),
              "content/settings/tuning.json: readyRunTime: expected a number, got the text \"soon\"");
    EXPECT_EQ(tuning.coinsPerWin, 90);

    // An absent file comes back as an ordinary error entry with the system's reason, so callers
    // handle it the same way as a bad value.
    const engine::ContentErrors missing = engine::LoadRecordFile(root_, "content/settings/none.json", tuning);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].ToString(), "content/settings/none.json: cannot be read: No such file or directory");
}

}  // namespace
}  // namespace contenttest
