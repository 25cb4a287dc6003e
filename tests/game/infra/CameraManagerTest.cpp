// The camera manager finds the main and interface cameras of a loaded scene, wherever it stands in the
// file relative to them, and keeps cameras the scene already gave it.
#include "game/infra/CameraManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/infra/InfraComponents.h"

namespace {

using engine::Camera;
using game::CameraManager;

// Each test writes its own scene file under root_, loads it into world_ and compares the manager's
// cameras by address with those found by object name.
class CameraManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Echo is a static setting of Log that outlasts the fixture, so TearDown sets it back to
        // true.
        engine::Log::SetEcho(false);
        game::RegisterInfraComponents();
        // The registered name has to match the "type" string that Load writes into the scene text.
        engine::ComponentRegistry::Register<Camera>("Camera");
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process get the same path, so TearDown removes it.
        root_ = std::filesystem::temp_directory_path() / ("camera-manager-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "content/scene");
    }
    void TearDown() override {
        std::filesystem::remove_all(root_);
        engine::Log::SetEcho(true);
    }

    // The manager first, so it wakes before any camera; managerFields go into its component entry.
    void Load(const std::string& managerFields = "", bool withMainCamera = true) {
        // The entry brings its own trailing comma, so leaving it out still gives a valid JSON
        // list.
        const std::string mainCamera =
            withMainCamera
                ? R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},)"
                : "";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before LoadScene reads it. Preview Camera comes first without the tag and Disabled
        // Main has the tag but is off, so taking the first camera or the first tagged object would
        // give the wrong one.
        std::ofstream(root_ / "content/scene/game.json") << R"({"objects": [
                {"name": "Managers", "components": [{"type": "CameraManager")" +
                                                                managerFields + R"(}]},
                {"name": "Preview Camera", "components": [{"type": "Camera"}]},
                {"name": "Disabled Main", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
                )" + mainCamera + R"(
                {"name": "Camera UI", "components": [{"type": "Camera"}]}]})";
        const auto result = engine::SceneLoader(root_).LoadScene(world_, "content/scene/game.json");
        ASSERT_TRUE(result.ok()) << engine::Describe(result.errors);
    }

    const CameraManager& Manager() const { return *world_.FindObjectOfType<CameraManager>(); }
    Camera* CameraOn(const char* object) const { return world_.Find(object)->GetComponent<Camera>().Get(); }

    std::filesystem::path root_;
    engine::World world_;
};

TEST_F(CameraManagerTest, FindsTheEnabledMainCameraAndTheInterfaceCamera) {
    Load();
    EXPECT_EQ(Manager().MainCamera().Get(), CameraOn("Main Camera"));
    EXPECT_EQ(Manager().UICamera().Get(), CameraOn("Camera UI"));
    EXPECT_FALSE(CameraManager::Instance());  // it never registers itself
}

TEST_F(CameraManagerTest, CamerasTheSceneGaveAreKeptAndNothingIsLookedUp) {
    // The text starts with a comma because it continues the component entry after its "type".
    // Preview Camera has no MainCamera tag, so only this field can lead to it.
    Load(R"(, "m_MainCamera": "Preview Camera")");
    EXPECT_EQ(Manager().MainCamera().Get(), CameraOn("Preview Camera"));
    // Camera UI is in the scene, so an empty handle means that the search was skipped, not that it
    // found nothing.
    EXPECT_FALSE(Manager().UICamera());
}

TEST_F(CameraManagerTest, WithoutAMainCameraItWarnsAndLooksAgainWhenReEnabled) {
    std::vector<std::string> warnings;
    // The hook goes in before Load because the warning is logged during loading. It captures a
    // local by reference, so it is removed before that local ends.
    const int hook =
        engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Warning) warnings.push_back(text);
        });
    Load("", false);
    engine::Log::RemoveHook(hook);
    EXPECT_FALSE(Manager().MainCamera());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("MainCamera"), std::string::npos) << warnings[0];

    // This makes Disabled Main the one enabled camera with the tag. The manager looks again when
    // it is switched off and on below.
    world_.Find("Disabled Main")->GetComponent<Camera>()->SetEnabled(true);
    CameraManager& manager = *world_.FindObjectOfType<CameraManager>();
    manager.SetEnabled(false);
    manager.SetEnabled(true);
    EXPECT_EQ(manager.MainCamera().Get(), CameraOn("Disabled Main"));
    EXPECT_EQ(manager.UICamera().Get(), CameraOn("Camera UI"));
}

}  // namespace
