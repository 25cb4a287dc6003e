// Scene files: a file loads into the objects it describes with fields and references set before any
// component wakes; templates are inactive objects or files of their own used with overrides; and every
// fault of a file is reported with its file, object path and field, leaving nothing in the world.
#include "engine/content/SceneLoader.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"

namespace contenttest {
namespace {

using engine::GameObject;

// Shared by the next two tests. The manager stands first and refers to objects further down, so
// its references can be set only once the later objects exist. "Last" has to remain the final
// entry, because Manager::Awake looks for it. Board_4 is inactive and the Platform on Complete is
// disabled, to show that neither hides a target from a reference.
const char* const kScene = R"({
  // Comments are allowed in content files.
  "objects": [
    {
      "name": "GameManager",
      "components": [{
        "type": "Manager", "ClearData": true, "readyRunTime": 2.5,
        "boardsSources": ["Arena/Board_3", "Arena/Board_4"],
        "BoardParent": "Arena", "completeParticle": "Effects/Complete",
        "anyComponent": "Effects/Complete#Platform",
        "levelConfigs": [{"levelThemeType": "Meadow", "matchSpriteMax": ["cat"], "progessHead": "Effects"}]
      }]
    },
    {
      "name": "Arena", "tag": "Ground", "layer": 4,
      "transform": {"position": [0, -1, 2], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "children": [
        {"name": "Board_3", "components": [{"type": "Board", "size": 3, "levelThemeType": "Canyon",
                                             "platforms": ["Arena/Board_3/P0", "Arena/Board_3/P1"]}],
         "children": [{"name": "P0", "components": [{"type": "Platform", "IsTarget": true}]},
                      {"name": "P1", "components": [{"type": "Platform", "tint": "#ff0000"}]}]},
        {"name": "Board_4", "active": false, "components": [{"type": "Board", "size": 4}]}
      ]
    },
    {"name": "Effects", "children": [{"name": "Complete", "active": false,
                                      "components": [{"type": "Platform", "enabled": false}]}]},
    {"name": "Last"}
  ]
})";

TEST_F(ContentTest, ASceneFileLoadsIntoTheObjectsItDescribes) {
    Write("content/scene/game.json", kScene);
    const engine::SceneLoadResult result = Load("content/scene/game.json");
    ASSERT_TRUE(result.ok()) << engine::Describe(result.errors);
    // Counts top-level objects only: GameManager, Arena, Effects and Last. Children are reached
    // through their parents.
    ASSERT_EQ(result.roots.size(), 4u);

    GameObject* arena = world_.Find("Arena");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->tag(), "Ground");
    EXPECT_EQ(arena->layer(), 4);
    EXPECT_EQ(arena->transform().localPosition(), engine::Vec3(0, -1, 2));
    EXPECT_EQ(arena->transform().localScale(), engine::Vec3(2, 2, 2));
    // Read back from a quaternion, so compared with a tolerance, whereas position and scale are
    // stored as given and compared exactly.
    EXPECT_NEAR(arena->transform().localEulerAngles().y, 90.0f, 1e-3f);

    GameObject* board3 = world_.Find("Arena/Board_3");
    ASSERT_NE(board3, nullptr);
    const auto board = board3->GetComponent<Board>();
    // Ends the test if the component is absent, since the lines below look inside it.
    ASSERT_TRUE(board);
    EXPECT_EQ(board->size, 3);
    EXPECT_EQ(board->levelThemeType, Theme::Canyon);
    ASSERT_EQ(board->platforms.size(), 2u);
    // The list keeps the order of the file, so element 0 is P0, the one marked as a target.
    EXPECT_EQ(board->platforms[0]->gameObject().name(), "P0");
    EXPECT_TRUE(board->platforms[0]->IsTarget);
    // The colour was given with six digits, so its alpha comes out as 1.
    EXPECT_EQ(board->platforms[1]->tint, engine::Color(1, 0, 0, 1));

    const auto manager = world_.FindObjectOfType<Manager>();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->ClearData);
    EXPECT_FLOAT_EQ(manager->readyRunTime, 2.5f);
    ASSERT_EQ(manager->boardsSources.size(), 2u);
    // The entry must be the very component found by path above, not another board with equal
    // values.
    EXPECT_EQ(manager->boardsSources[0], board);
    // An inactive object is found by path like any other: templates are inactive objects.
    ASSERT_TRUE(manager->boardsSources[1]);
    EXPECT_FALSE(manager->boardsSources[1]->gameObject().activeSelf());
    // The content says just "Arena"; the field's type makes the loader take that object's
    // transform.
    EXPECT_EQ(manager->BoardParent.Get(), &arena->transform());
    ASSERT_TRUE(manager->completeParticle);
    EXPECT_EQ(manager->completeParticle->name(), "Complete");
    ASSERT_TRUE(manager->anyComponent);
    // Both the object and this component are switched off in the file, and the reference still
    // finds it.
    EXPECT_FALSE(manager->anyComponent->enabled());
    // The field holds a Component, so a cast is needed to prove that "#Platform" picked the right
    // class.
    EXPECT_NE(dynamic_cast<Platform*>(manager->anyComponent.Get()), nullptr);
    ASSERT_EQ(manager->levelConfigs.size(), 1u);
    EXPECT_EQ(manager->levelConfigs[0].levelThemeType, Theme::Meadow);
    // A reference nested in a record inside a list is set as well, not just those directly on the
    // component.
    EXPECT_EQ(manager->levelConfigs[0].progessHead->name(), "Effects");
}

// The manager is the first object of the file. Were it woken on creation, it would find no boards
// and no "Last", so what it noted down tells whether the load was finished.
TEST_F(ContentTest, WakesRunAfterTheWholeSceneExistsAndStartsBeforeTheFirstFrame) {
    Write("content/scene/game.json", kScene);
    ASSERT_TRUE(Load("content/scene/game.json").ok());
    const auto manager = world_.FindObjectOfType<Manager>();
    ASSERT_TRUE(manager);
    // Loading wakes the component once, before Load returns and without any call to Advance.
    EXPECT_EQ(Manager::wakes, 1);
    EXPECT_EQ(manager->boardsAliveAtWake, 2);   // references were set before it woke
    EXPECT_TRUE(manager->sawLastObjectAtWake);  // and the last object of the file already existed
    // Start is held back after loading, which gives the caller a chance to change things between
    // the two steps.
    EXPECT_FALSE(manager->started);
    world_.Advance(1);
    EXPECT_TRUE(manager->started);
}

// One template is included twice in the same scene, once plain and once changed, so that anything
// shared between the copies would show.
TEST_F(ContentTest, TemplateFilesAreIncludedWithOverrides) {
    // Its references begin with the template's own root name, "Board/Anchor", as if the file were
    // a scene by itself. They have to hold when the including file gives the copy a different
    // name.
    Write("content/templates/board.json", R"({
      "name": "Board", "active": false,
      "components": [{"type": "Board", "size": 3, "m_Anchor": "Board/Anchor", "platforms": ["Board/P0"]}],
      "children": [{"name": "Anchor", "transform": {"position": [0, 1, 0]}},
                   {"name": "P0", "components": [{"type": "Platform"}]}]
    })");
    // The second entry changes the template in four ways: its own keys replace the template's name
    // and active state; a component of a type already there has its named fields changed, and one
    // of a new type is added; "overrides" reaches objects below the root by path; and "children"
    // adds to the template's children. The Board entry names size alone, so m_Anchor and platforms
    // must survive from the template.
    Write("content/scene/game.json", R"({"objects": [
      {"name": "Arena", "children": [
        {"$include": "content/templates/board.json"},
        {"$include": "content/templates/board.json", "name": "BigBoard", "active": true,
         "components": [{"type": "Board", "size": 6}, {"type": "Platform", "IsTarget": true}],
         "overrides": {"P0": {"components": [{"type": "Platform", "IsTarget": true}]},
                       "Anchor": {"transform": {"position": [0, 5, 0]}}},
         "children": [{"name": "Extra"}]}
      ]},
      {"name": "GameManager", "components": [{"type": "Manager",
         "boardsSources": ["Arena/Board", "Arena/BigBoard"], "BoardParent": "Arena/BigBoard/Anchor"}]}
    ]})");
    const engine::SceneLoadResult result = Load("content/scene/game.json");
    ASSERT_TRUE(result.ok()) << engine::Describe(result.errors);

    const auto manager = world_.FindObjectOfType<Manager>();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->boardsSources.size(), 2u);
    const auto& plain = manager->boardsSources[0];
    const auto& big = manager->boardsSources[1];
    // Both must be set before they are compared. The plain board is inactive, so this also shows
    // that references reach inactive copies.
    ASSERT_TRUE(plain && big);
    EXPECT_FALSE(plain->gameObject().activeSelf());
    // Still 3 although the other copy asks for 6: changing one copy leaves the template's values
    // alone for the other.
    EXPECT_EQ(plain->size, 3);
    // The template says inactive and the including entry says active; the including entry wins.
    EXPECT_TRUE(big->gameObject().activeSelf());
    EXPECT_EQ(big->size, 6);
    EXPECT_TRUE(big->GetComponent<Platform>());  // a component the template lacks is added
    // Searched from the copy's own transform, so the extra child must have landed under BigBoard
    // and not under Arena.
    EXPECT_NE(big->gameObject().transform().Find("Extra"), nullptr);

    // References inside a template point into the same copy, whatever the copy is called.
    ASSERT_TRUE(plain->m_Anchor && big->m_Anchor);
    // Each copy has a child called Anchor, so names cannot tell them apart; the parent shows which
    // copy the reference led to.
    EXPECT_EQ(plain->m_Anchor->parent(), &plain->transform());
    EXPECT_EQ(big->m_Anchor->parent(), &big->transform());
    // The override moves one anchor to height 5 and the other must keep the template's 1.
    EXPECT_EQ(big->m_Anchor->localPosition(), engine::Vec3(0, 5, 0));
    EXPECT_EQ(plain->m_Anchor->localPosition(), engine::Vec3(0, 1, 0));
    // The template's platform is no target. P0 was overridden in the big copy alone, so the two
    // must differ.
    EXPECT_FALSE(plain->platforms[0]->IsTarget);
    EXPECT_TRUE(big->platforms[0]->IsTarget);
    // From outside, the path uses the name the copy was given, "Arena/BigBoard/Anchor", and
    // arrives at the same transform the copy's own reference does.
    EXPECT_EQ(manager->BoardParent, big->m_Anchor);
}

// LoadObject takes a file holding a single object, where LoadScene wants an "objects" list. The
// parent has to exist beforehand and the new object is hung below it.
TEST_F(ContentTest, ATemplateFileLoadsOnItsOwnUnderAParent) {
    Write("content/templates/board.json", R"({"name": "Board", "components": [{"type": "Board", "size": 5}],
                                              "children": [{"name": "Anchor"}]})");
    GameObject& holder = world_.CreateObject("Holder");
    const engine::SceneLoadResult result =
        engine::SceneLoader(root_).LoadObject(world_, "content/templates/board.json", &holder.transform());
    ASSERT_TRUE(result.ok()) << engine::Describe(result.errors);
    // Just the template's top object counts as a root; its Anchor child is not listed.
    ASSERT_EQ(result.roots.size(), 1u);
    EXPECT_EQ(result.roots[0]->transform().parent(), &holder.transform());
    EXPECT_EQ(result.roots[0]->GetComponent<Board>()->size, 5);
}

// One faulty scene and the single report it must give, split into the parts of an error so that a
// right message in the wrong place still fails.
struct BadScene {
    // Describes the case for the person reading a failure and is not compared with anything.
    const char* what;
    const char* scene;  // written to content/scene/bad.json
    // The file where the fault is written, which for a fault inside a template is the template and
    // not the scene.
    const char* file;
    // The path of names from the top of that file, such as A/B. It is empty when the fault is not
    // inside an object, as with a misspelt key of the scene itself.
    const char* object;
    // For a known component this starts with its type, as in Manager.BoardParent. If the type
    // itself is at fault there is no name to use and the position stands in, as in components[0].
    const char* field;
    // A part of the expected message; the check searches for it within the full text.
    const char* message;
};

// Names a case by its description in the test output, where the scene text would be too long to
// read.
void PrintTo(const BadScene& scene, std::ostream* out) {
    *out << scene.what;
}

// ContentTest is already a test class, so the parameter comes from the interface class;
// TestWithParam would bring in a second test base.
class SceneLoaderFault : public ContentTest, public ::testing::WithParamInterface<BadScene> {};

// Every case gets the same supporting files, though most scenes use none of them. A file that is
// not included must not cause errors, or the count of one below would fail.
TEST_P(SceneLoaderFault, IsReportedWithFileObjectAndFieldAndLeavesNothing) {
    Write("content/templates/board.json",
          R"({"name": "Board", "components": [{"type": "Board", "size": "big"}]})");
    // These two include each other, so following either leads back to where it began; the loader
    // has to notice instead of reading on for ever.
    Write("content/templates/loop.json", R"({"$include": "content/templates/loop2.json"})");
    Write("content/templates/loop2.json", R"({"$include": "content/templates/loop.json"})");
    // A sound template, for the case in which the fault lies in the override and not in the
    // template.
    Write("content/templates/ok.json", R"({"name": "Board", "children": [{"name": "Anchor"}]})");
    // A valid scene but no template, used to show that the two kinds of file cannot stand in for
    // each other.
    Write("content/scene/other.json", R"({"objects": []})");
    Write("content/scene/bad.json", GetParam().scene);
    // Taken before the load so that the later check compares against the real starting count.
    const size_t objectsBefore = world_.ObjectCount();

    const engine::SceneLoadResult result = Load("content/scene/bad.json");

    // One fault must give one report: a component that fails to read may not bring further
    // complaints after it. This also guards the access to the first entry.
    ASSERT_EQ(result.errors.size(), 1u) << GetParam().what << "\n" << engine::Describe(result.errors);
    const engine::ContentError& e = result.errors[0];
    EXPECT_EQ(e.file, GetParam().file) << GetParam().what;
    EXPECT_EQ(e.object, GetParam().object) << GetParam().what;
    EXPECT_EQ(e.field, GetParam().field) << GetParam().what;
    EXPECT_NE(e.message.find(GetParam().message), std::string::npos) << GetParam().what << ": " << e.message;
    EXPECT_TRUE(result.roots.empty());
    // Several cases have sound objects ahead of the faulty one, and those must be gone too: a
    // scene loads whole or leaves the world as it was.
    EXPECT_EQ(world_.ObjectCount(), objectsBefore);
    // Runs a step after the failed load so that a component still waiting for its turn would show
    // itself in the wake count.
    world_.Advance(1);
    EXPECT_EQ(Manager::wakes, 0);
}

// Two cases need following. For the loop, the scene includes loop.json, that includes loop2.json,
// and loop2.json asks for loop.json again; the entry that closes the ring is at fault, so
// loop2.json is the file named and the message lists the whole chain. For the fault inside a
// template, the object is "Board", its name in that file, although the scene calls the copy B3 and
// puts it under Arena.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderFault,
    ::testing::Values(
        BadScene{"misspelt field",
                 R"({"objects": [{"name": "GM", "components": [{"type": "Manager", "boardSources": []}]}]})",
                 "content/scene/bad.json", "GM", "Manager.boardSources",
                 "Manager has no field 'boardSources' (did you mean 'boardsSources'?)"},
        BadScene{"dangling reference",
                 R"({"objects": [{"name": "A", "children": [{"name": "B"}]},
                                 {"name": "GM", "components": [{"type": "Manager", "BoardParent": "A/C"}]}]})",
                 "content/scene/bad.json", "GM", "Manager.BoardParent", "reference 'A/C' leads to no object"},
        BadScene{
            "dangling reference in a list",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Board"}]}]},
                                 {"name": "GM", "components": [{"type": "Manager", "boardsSources": ["A/B", "A/X"]}]}]})",
            "content/scene/bad.json", "GM", "Manager.boardsSources[1]", "reference 'A/X' leads to no object"},
        BadScene{"wrong element in a list of references",
                 R"({"objects": [{"name": "A", "components": [{"type": "Board"}]},
                                 {"name": "GM", "components": [{"type": "Manager", "boardsSources": ["A", 5]}]}]})",
                 "content/scene/bad.json", "GM", "Manager.boardsSources[1]", "expected an object path"},
        BadScene{
            "reference to an object without the component",
            R"({"objects": [{"name": "A"}, {"name": "GM", "components": [{"type": "Manager", "boardsSources": ["A"]}]}]})",
            "content/scene/bad.json", "GM", "Manager.boardsSources[0]", "object 'A' has no Board"},
        BadScene{"reference naming a component of the wrong class",
                 R"({"objects": [{"name": "A", "components": [{"type": "Platform"}]},
                                 {"name": "GM", "components": [{"type": "Manager", "boardsSources": ["A#Platform"]}]}]})",
                 "content/scene/bad.json", "GM", "Manager.boardsSources[0]", "'Platform' is not a Board"},
        BadScene{
            "reference naming an absent component",
            R"({"objects": [{"name": "A"}, {"name": "GM", "components": [{"type": "Manager", "anyComponent": "A#Board"}]}]})",
            "content/scene/bad.json", "GM", "Manager.anyComponent", "object 'A' has no Board"},
        BadScene{
            "reference naming an unknown component type",
            R"({"objects": [{"name": "A"}, {"name": "GM", "components": [{"type": "Manager", "anyComponent": "A#Bord"}]}]})",
            "content/scene/bad.json", "GM", "Manager.anyComponent",
            "unknown component type 'Bord' (did you mean 'Board'?)"},
        BadScene{
            "any-component reference without a type",
            R"({"objects": [{"name": "A"}, {"name": "GM", "components": [{"type": "Manager", "anyComponent": "A"}]}]})",
            "content/scene/bad.json", "GM", "Manager.anyComponent", "name the component: \"path#Type\""},
        BadScene{"wrong value type",
                 R"({"objects": [{"name": "GM", "components": [{"type": "Manager", "ClearData": "yes"}]}]})",
                 "content/scene/bad.json", "GM", "Manager.ClearData", "expected true or false"},
        BadScene{
            "unknown component type",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Bord"}]}]}]})",
            "content/scene/bad.json", "A/B", "components[0]",
            "unknown component type 'Bord' (did you mean 'Board'?)"},
        BadScene{"component without a type", R"({"objects": [{"name": "A", "components": [{"size": 3}]}]})",
                 "content/scene/bad.json", "A", "components[0]", "with a \"type\""},
        BadScene{"transform as a component",
                 R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
                 "content/scene/bad.json", "A", "components[0]", "through the object's \"transform\" key"},
        BadScene{"misspelt transform key",
                 R"({"objects": [{"name": "A", "transform": {"positon": [0, 0, 0]}}]})",
                 "content/scene/bad.json", "A", "transform.positon", "did you mean 'position'?"},
        BadScene{"misspelt object key", R"({"objects": [{"name": "A", "childs": []}]})",
                 "content/scene/bad.json", "A", "childs", "unknown key 'childs' of an object"},
        BadScene{"overrides outside an include", R"({"objects": [{"name": "A", "overrides": {}}]})",
                 "content/scene/bad.json", "A", "overrides", "belongs to an \"$include\" entry"},
        BadScene{"object without a name", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
                 "content/scene/bad.json", "A", "children[0]", "an object needs a \"name\""},
        BadScene{"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})",
                 "content/scene/bad.json", "A", "layer", "expected a layer number from 0 to 31"},
        BadScene{"misspelt scene key", R"({"objects": [], "object": []})", "content/scene/bad.json", "",
                 "object", "unknown key 'object' in a scene file (did you mean 'objects'?)"},
        BadScene{"invalid JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "content/scene/bad.json", "",
                 "", "is not valid JSON: parse error at line 2"},
        BadScene{
            "missing template file",
            R"({"objects": [{"name": "A", "children": [{"$include": "content/templates/nope.json", "name": "N"}]}]})",
            "content/scene/bad.json", "A/N", "$include", "'content/templates/nope.json' cannot be read"},
        BadScene{"template path leaving the content root",
                 R"({"objects": [{"$include": "../outside.json", "name": "N"}]})", "content/scene/bad.json",
                 "N", "$include", "is not a path inside the content root"},
        BadScene{"template including itself",
                 R"({"objects": [{"$include": "content/templates/loop.json", "name": "L"}]})",
                 "content/templates/loop2.json", "", "$include",
                 "includes itself: content/scene/bad.json -> content/templates/loop.json -> "
                 "content/templates/loop2.json -> "
                 "content/templates/loop.json"},
        BadScene{
            "fault inside a template names the template file",
            R"({"objects": [{"name": "Arena", "children": [{"$include": "content/templates/board.json", "name": "B3"}]}]})",
            "content/templates/board.json", "Board", "Board.size", "expected a whole number"},
        BadScene{"fault in an override names the including file",
                 R"({"objects": [{"$include": "content/templates/ok.json", "name": "B",
                                  "overrides": {"Anchor": {"components": [{"type": "Board", "size": 4.5}]}}}]})",
                 "content/scene/bad.json", "B/Anchor", "Board.size", "expected a whole number"},
        BadScene{"scene file used as a template",
                 R"({"objects": [{"$include": "content/scene/other.json", "name": "O"}]})",
                 "content/scene/bad.json", "O", "$include", "is not a template file"}));

// Four faults in three objects, to show that loading carries on past a fault so an author sees
// them together. The order has two stages: values, overrides and component types are reported as
// the file is read, and references are looked up after that. This puts the first object's
// BoardParent behind the faults of the two objects that follow it.
TEST_F(ContentTest, EveryFaultOfAFileIsReportedInReadingOrder) {
    Write("content/templates/board.json", R"({"name": "Board", "children": [{"name": "Anchor"}]})");
    Write("content/scene/bad.json", R"({"objects": [
      {"name": "GM", "components": [{"type": "Manager", "readyRunTime": "3", "BoardParent": "Nowhere"}]},
      {"$include": "content/templates/board.json", "name": "B", "overrides": {"Ancor": {}}},
      {"name": "X", "components": [{"type": "Platfrom"}]}
    ]})");
    const engine::SceneLoadResult result = Load("content/scene/bad.json");
    // Guards the four indexed checks below.
    ASSERT_EQ(result.errors.size(), 4u) << engine::Describe(result.errors);
    EXPECT_EQ(result.errors[0].ToString(),
              "content/scene/bad.json: GM: Manager.readyRunTime: expected a number, got the text \"3\"");
    // The unknown path is quoted inside the field, because an override key is itself a path and
    // could hold characters that look like field separators.
    EXPECT_EQ(result.errors[1].ToString(),
              "content/scene/bad.json: B: overrides.\"Ancor\": the template has no object 'Ancor' under 'B'");
    EXPECT_EQ(result.errors[2].field, "components[0]");
    // Last although it belongs to the first object. It is still looked up after three other
    // faults, so mending those would not bring a new error to light here.
    EXPECT_EQ(result.errors[3].ToString(),
              "content/scene/bad.json: GM: Manager.BoardParent: reference 'Nowhere' leads to no object "
              "(paths start at "
              "a top-level object of the file: \"Parent/Child\")");
    // The test added nothing itself, so an empty world means the sound parts of the file were
    // dropped as well.
    EXPECT_EQ(world_.ObjectCount(), 0u);
}

}  // namespace
}  // namespace contenttest
