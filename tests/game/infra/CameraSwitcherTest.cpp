// The camera switcher loaded from a scene file like the game's: six virtual cameras named by path,
// a player and a bystander to follow.
#include "game/infra/CameraSwitcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/infra/InfraComponents.h"

namespace {

using engine::VirtualCamera;
using game::CameraSwitcher;
using Type = CameraSwitcher::CameraType;

// Scene objects of the cameras, in CameraType order, and the switcher's field for each.
constexpr const char* kCameraObjects[] = {"Cams/MainMenu", "Cams/Move",          "Cams/Stand",
                                          "Cams/GameOver", "Cams/LevelComplete", "Cams/Tutorial"};
// Entry i here belongs to entry i of kCameraObjects. Load pairs them by index, so reordering one
// array alone would wire fields to the wrong cameras.
constexpr const char* kCameraFields[] = {"m_MainMenuCamera", "m_MoveCamera",          "m_StandCamera",
                                         "m_GameOverCamera", "m_LevelCompleteCamera", "m_TutorialCamera"};
// Enabled() walks this array, so its order is also the order in which expected lists of types must
// be written.
constexpr Type kTypes[] = {Type::MainMenuCamera, Type::MoveCamera,    Type::StandCamera,
                           Type::GameOver,       Type::LevelComplete, Type::Tutorial};

// Load builds the scene text from the arrays above, and the tests then drive the switcher through
// its static instance and read back which virtual cameras are enabled or whom they follow.
class CameraSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        game::RegisterInfraComponents();
        // Both kinds are needed: the switcher's fields name virtual cameras, while the object
        // tagged MainCamera carries the real one.
        engine::ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
        engine::ComponentRegistry::Register<engine::Camera>("Camera");
        root_ = std::filesystem::temp_directory_path() / ("camera-switcher-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "content/scene");
    }
    void TearDown() override {
        std::filesystem::remove_all(root_);
        engine::Log::SetEcho(true);
    }

    // The scene with every camera, wiring all but the field named in `unwired`.
    void Load(std::string_view unwired = {}) {
        // The first string collects the children of "Cams", the second the switcher's fields. Each
        // field begins with a comma because it continues the entry after "type".
        std::string cameras, fields;
        for (size_t i = 0; i < std::size(kCameraObjects); ++i) {
            // The child is named without its parent, so "Cams/Move" becomes "Move", while the
            // field below keeps the full path.
            const std::string name = std::string(kCameraObjects[i]).substr(5);  // after "Cams/"
            cameras += std::string(i ? "," : "") + R"({"name": ")" + name +
                       R"(", "components": [{"type": "VirtualCamera"}]})";
            // This compares text, not pointers, since one side is a string_view. The camera object
            // is created even when its field is left out, so a test can still look at an unwired
            // camera.
            if (kCameraFields[i] != unwired)
                fields += std::string(", \"") + kCameraFields[i] + "\": \"" + kCameraObjects[i] + "\"";
        }
        std::ofstream(root_ / "content/scene/game.json")
            << R"({"objects": [{"name": "Player"}, {"name": "Bystander"},)"
            << R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},)"
            << R"({"name": "Cams", "children": [)" + cameras +
                   R"(]}, {"name": "CameraSwitcher", "components": [{"type": "CameraSwitcher")" + fields +
                   "}]}]}";
        const auto result = engine::SceneLoader(root_).LoadScene(world_, "content/scene/game.json");
        ASSERT_TRUE(result.ok()) << engine::Describe(result.errors);
    }

    // The enum value is used directly as an index, so the CameraType values must run from 0 to 5
    // in the order of kCameraObjects.
    VirtualCamera& Camera(Type type) const {
        return *world_.Find(kCameraObjects[static_cast<size_t>(type)])->GetComponent<VirtualCamera>();
    }
    // The types whose cameras are enabled.
    std::vector<Type> Enabled() const {
        std::vector<Type> on;
        for (const Type type : kTypes)
            if (Camera(type).enabled()) on.push_back(type);
        return on;
    }
    // The instance is dereferenced, so Load has to come first. No frame is needed, because the
    // switcher registers while the scene loads.
    CameraSwitcher& Switcher() const { return *CameraSwitcher::Instance(); }

    std::filesystem::path root_;
    engine::World world_;
};

TEST_F(CameraSwitcherTest, RegistersWhenCreatedAndShowsTheMainMenuFromTheFirstFrame) {
    Load();
    ASSERT_TRUE(CameraSwitcher::Instance());
    EXPECT_EQ(&Switcher().gameObject(), world_.Find("CameraSwitcher"));
    // The scene entries set no "enabled" field, so all six cameras begin switched on.
    EXPECT_EQ(Enabled().size(), 6u);  // as the scene made them, until the switcher starts
    world_.Advance(1);
    EXPECT_EQ(Enabled(), std::vector<Type>{Type::MainMenuCamera});
}

TEST_F(CameraSwitcherTest, EachSwitchLeavesOnlyTheChosenCameraEnabled) {
    Load();
    // The switcher's start turns on the main-menu camera by itself. Letting that happen first
    // keeps it from mixing with the switches tested below.
    world_.Advance(1);
    // Every type from every other, so no switch depends on which camera was on before.
    for (const Type from : kTypes) {
        // The inner loop includes the starting type, so the 36 pairs also cover switching to the
        // camera that is already on.
        for (const Type to : kTypes) {
            SCOPED_TRACE(std::string(engine::EnumName(from)) + " to " + std::string(engine::EnumName(to)));
            Switcher().SwitchCamera(from);
            Switcher().SwitchCamera(to);
            EXPECT_EQ(Enabled(), std::vector<Type>{to});
        }
    }
}

TEST_F(CameraSwitcherTest, TheMoveTargetGoesToTheMoveAndLevelCompleteCamerasWhateverTypeIsNamed) {
    Load();
    engine::Transform& bystander = world_.Find("Bystander")->transform();
    engine::Transform& player = world_.Find("Player")->transform();
    // A common starting target makes an untouched camera distinguishable from one that was given
    // the player.
    for (const Type type : kTypes) Camera(type).follow = bystander;

    // The type passed is neither of the two whose target changes, and even the GameOver camera
    // keeps following the bystander.
    Switcher().SetMoveFllowTarget(Type::GameOver, player);
    for (const Type type : kTypes) {
        SCOPED_TRACE(std::string(engine::EnumName(type)));
        const bool tracksPlayer = type == Type::MoveCamera || type == Type::LevelComplete;
        EXPECT_EQ(Camera(type).follow.Get(), tracksPlayer ? &player : &bystander);
    }

    // A null target clears both cameras again, so neither keeps the player from the call above.
    Switcher().SetMoveFllowTarget(Type::MoveCamera, nullptr);
    EXPECT_FALSE(Camera(Type::MoveCamera).follow);
    EXPECT_FALSE(Camera(Type::LevelComplete).follow);
}

TEST_F(CameraSwitcherTest, TheRealCameraSettlesOnTheMoveViewAroundThePlayer) {
    Load();
    world_.Advance(1);
    engine::Transform& player = world_.Find("Player")->transform();
    // Away from the origin, a view placed around the player cannot be mistaken for one placed at
    // the bare offset.
    player.SetPosition({3, 0, 5});
    Switcher().SetMoveFllowTarget(Type::MoveCamera, player);
    Switcher().SwitchCamera(Type::MoveCamera);
    world_.Advance(150);  // past the blend from the main-menu view

    const engine::Camera& camera = *world_.Find("Main Camera")->GetComponent<engine::Camera>();
    EXPECT_EQ(camera.brain().active().Get(), &Camera(Type::MoveCamera));
    // The offset is read from the camera instead of being written as numbers, so the expectation
    // still holds if its default changes.
    const engine::Vec3 expected = player.position() + Camera(Type::MoveCamera).followOffset;
    EXPECT_NEAR((camera.transform().position() - expected).Length(), 0.0f, 1e-4f);
}

TEST_F(CameraSwitcherTest, ACameraTheSceneLeftUnsetIsReportedAndTheOthersStillSwitch) {
    Load("m_TutorialCamera");
    world_.Advance(1);
    std::vector<std::string> warnings;
    // Hooking in after the load and the first frame limits the count to warnings from the two
    // switches below.
    const int hook =
        engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Warning) warnings.push_back(text);
        });
    Switcher().SwitchCamera(Type::Tutorial);
    // The state is copied now because the next switch changes it, and the checks run only after
    // the hook is gone.
    const std::vector<Type> afterTutorial = Enabled();
    Switcher().SwitchCamera(Type::StandCamera);
    engine::Log::RemoveHook(hook);

    // The unwired tutorial camera is nobody's to switch; every wired one is off.
    EXPECT_EQ(afterTutorial, std::vector<Type>{Type::Tutorial});
    // The Tutorial camera was on from the scene and stays on through both switches, as the
    // switcher has no reference to it. It comes second because kTypes lists it last.
    EXPECT_EQ(Enabled(), (std::vector<Type>{Type::StandCamera, Type::Tutorial}));
    // Two switches give one warning in all. Asserting the size first also guards the index below.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Tutorial"), std::string::npos) << warnings[0];
}

}  // namespace
