// Small component and record types that exercise every kind of content field, and a fixture that
// writes content files into a fresh temporary root and loads them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace contenttest {

using engine::Ref;

// The values are written out because content may give a theme by name or by number. In
// FieldListTest.cpp a levelThemeType of 1 reads as Meadow, while 7 matches none of these and is
// refused.
enum class Theme { Default = 0, Meadow = 1, Canyon = 2 };

}  // namespace contenttest

// Ties each Theme value to the text content uses for it. It stands outside contenttest because a
// template is specialised in a namespace that encloses it, and ahead of the records below so it is
// known before their field lists need it.
template <>
struct engine::EnumNames<contenttest::Theme> {
    // The order here is also the order in which an error lists the choices and an editor sees
    // them: Default, Meadow, Canyon. A new Theme value needs a row here to have a name in content.
    static constexpr std::pair<contenttest::Theme, std::string_view> values[] = {
        {contenttest::Theme::Default, "Default"},
        {contenttest::Theme::Meadow, "Meadow"},
        {contenttest::Theme::Canyon, "Canyon"}};
};

namespace contenttest {

// A plain record, not a component: it is reached as a field or list element of something else. It
// holds a reference, so a settings file may contain the record but may not set progessHead.
struct LevelRecord {
    Theme levelThemeType = Theme::Default;
    std::vector<std::string> matchSpriteMax;
    Ref<engine::GameObject> progessHead;
    // The quoted names are the keys in the JSON and the members are where the values go. The two
    // are matched by these calls alone, so renaming a member leaves content files valid and
    // renaming a key breaks them.
    static void Fields(engine::FieldList<LevelRecord>& f) {
        f("levelThemeType", &LevelRecord::levelThemeType);
        f("matchSpriteMax", &LevelRecord::matchSpriteMax);
        f("progessHead", &LevelRecord::progessHead);
    }
};

// Every value type content may hold, in one record.
struct AllTypes {
    bool flag = false;
    int count = 0;
    // A whole number narrower than int, to show the range follows the field's type: 256 and -1 are
    // reported, not wrapped round to 0 and 255.
    unsigned char small = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    engine::Vec2 size;
    engine::Vec3 offset;
    // Content gives this as three Euler angles in degrees, though it is stored as a quaternion; a
    // list of four numbers is refused.
    engine::Quat tilt;
    engine::Color tint;
    Theme theme = Theme::Default;
    std::vector<int> numbers;
    // The standard library packs a vector of bool into bits, so its elements have no plain bool
    // address to read into as other lists do.
    std::vector<bool> switches;
    LevelRecord level;
    std::vector<LevelRecord> levels;
    int copies = 1;  // a count with bounds
    static void Fields(engine::FieldList<AllTypes>& f) {
        f("flag", &AllTypes::flag);
        f("count", &AllTypes::count);
        f("small", &AllTypes::small);
        f("speed", &AllTypes::speed);
        f("precise", &AllTypes::precise);
        f("label", &AllTypes::label);
        f("size", &AllTypes::size);
        f("offset", &AllTypes::offset);
        f("tilt", &AllTypes::tilt);
        f("tint", &AllTypes::tint);
        f("theme", &AllTypes::theme);
        f("numbers", &AllTypes::numbers);
        f("switches", &AllTypes::switches);
        f("level", &AllTypes::level);
        f("levels", &AllTypes::levels);
        // The bounds are tighter than the type's own: 0 and 2000000000 both fit an int, yet both
        // are reported as outside 1 to 100.
        f("copies", &AllTypes::copies).Within(1, 100);
    }
};

class Platform : public engine::Behaviour<Platform> {
public:
    bool IsTarget = false;
    engine::Color tint = engine::Color::White();
    static void Fields(engine::FieldList<Platform>& f) {
        f("IsTarget", &Platform::IsTarget);
        f("tint", &Platform::tint);
    }
};

class Board : public engine::Behaviour<Board> {
public:
    Theme levelThemeType = Theme::Default;
    int size = 3;
    std::vector<Ref<Platform>> platforms;
    Ref<engine::Transform> m_Anchor;  // inside the board's own template
    static void Fields(engine::FieldList<Board>& f) {
        f("levelThemeType", &Board::levelThemeType);
        f("size", &Board::size);
        f("platforms", &Board::platforms);
        f("m_Anchor", &Board::m_Anchor);
    }
};

// Records what it could see when it woke and started, to show loads finish before lifecycle steps run.
class Manager : public engine::Behaviour<Manager> {
public:
    bool ClearData = false;
    float readyRunTime = 3.0f;
    std::vector<Ref<Board>> boardsSources;
    Ref<engine::Transform> BoardParent;
    Ref<engine::GameObject> completeParticle;
    // Refers to the component base class, so a path alone does not say which component is meant;
    // content must add the type, as in "A/B#Platform".
    Ref<engine::Component> anyComponent;
    std::vector<LevelRecord> levelConfigs;

    // Starts at -1 so that a wake that has not run can be told from one that ran and found no
    // boards, which gives 0.
    int boardsAliveAtWake = -1;
    bool sawLastObjectAtWake = false;
    bool started = false;
    // Shared by all managers so a test can still read it when a failed load left no object behind.
    // It outlives a test, hence the reset in SetUp.
    static inline int wakes = 0;

    void Awake() override {
        ++wakes;
        boardsAliveAtWake = 0;
        // A reference counts when it leads to a living board, active or not. The first scene in
        // SceneLoaderTest.cpp names two boards, one of them inactive, and gives 2.
        for (const auto& b : boardsSources) boardsAliveAtWake += b ? 1 : 0;
        // Looks for the object placed at the end of the test scene; waking during construction
        // would give null here.
        sawLastObjectAtWake = world().Find("Last") != nullptr;
    }
    void Start() override { started = true; }

    // The three observation members are left out of the list, so content cannot set them and they
    // show what the lifecycle did.
    static void Fields(engine::FieldList<Manager>& f) {
        f("ClearData", &Manager::ClearData);
        f("readyRunTime", &Manager::readyRunTime);
        f("boardsSources", &Manager::boardsSources);
        f("BoardParent", &Manager::BoardParent);
        f("completeParticle", &Manager::completeParticle);
        f("anyComponent", &Manager::anyComponent);
        f("levelConfigs", &Manager::levelConfigs);
    }
};

// A class family: the subclass adds a field, its sibling adds none and inherits the list as it is.
class LevelTheme : public engine::Behaviour<LevelTheme> {
public:
    Theme m_Theme = Theme::Default;
    engine::Color m_SkyColor;
    static void Fields(engine::FieldList<LevelTheme>& f) {
        f("m_Theme", &LevelTheme::m_Theme);
        f("m_SkyColor", &LevelTheme::m_SkyColor);
    }
};
// The second argument names the base class, which makes this component count as a LevelTheme while
// keeping an exact type of its own.
class DefaultLevelTheme : public engine::Behaviour<DefaultLevelTheme, LevelTheme> {
public:
    bool banTheme = false;
    static void Fields(engine::FieldList<DefaultLevelTheme>& f) {
        // Comes before the subclass's own field because order of declaration is the order of the
        // list: m_Theme, m_SkyColor, then banTheme.
        f.Inherit<LevelTheme>();
        f("banTheme", &DefaultLevelTheme::banTheme);
    }
};
class MeadowLevelTheme : public engine::Behaviour<MeadowLevelTheme, LevelTheme> {};

// The strings are what a scene's "type" key must say. Registering the same pair again changes
// nothing, so each test's setup may call this in a process that has already run others.
inline void RegisterTestComponents() {
    engine::ComponentRegistry::Register<Platform>("Platform");
    engine::ComponentRegistry::Register<Board>("Board");
    engine::ComponentRegistry::Register<Manager>("Manager");
    engine::ComponentRegistry::Register<LevelTheme>("LevelTheme");
    engine::ComponentRegistry::Register<DefaultLevelTheme>("DefaultLevelTheme");
    engine::ComponentRegistry::Register<MeadowLevelTheme>("MeadowLevelTheme");
}

// A fresh content root per test; files are written with Write() and loaded relative to it.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        RegisterTestComponents();
        // The counter is static, so without this a wake in an earlier test of the same process
        // would show up in this one.
        Manager::wakes = 0;
        // A parameterised test's name holds a '/': one folder, not a folder in a folder left behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = std::filesystem::temp_directory_path() / ("content-test-" + std::to_string(::getpid()) + "-" + name);
        // Clears whatever an interrupted run with the same process id may have left, so a test
        // cannot read a file it did not write.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    // The folder goes first, then echo is switched back on for tests that do not use this fixture.
    void TearDown() override {
        std::filesystem::remove_all(root_);
        engine::Log::SetEcho(true);
    }

    // Creates the folders on the way, so tests can name nested paths freely. The stream is a
    // temporary, closed at the end of its statement, so the text is on disk before a following
    // Load reads it.
    void Write(const std::string& file, const std::string& text) {
        const auto path = root_ / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    engine::SceneLoadResult Load(const std::string& file) {
        return engine::SceneLoader(root_).LoadScene(world_, file);
    }

    std::filesystem::path root_;
    // The test framework builds a new fixture object per test, so each test starts with a world of
    // its own.
    engine::World world_;
};

}  // namespace contenttest
