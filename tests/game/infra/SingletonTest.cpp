// Single-instance bases: SingleObject finds or makes its one component and keeps it across scene loads
// while later copies remove themselves; Singleton holds what its subclass registered; MonoSingletonExt
// holds nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "game/infra/MonoSingletonExt.h"
#include "game/infra/SingleObject.h"
#include "game/infra/Singleton.h"

namespace infratest {
namespace {

// The setting tells copies apart, and the static counter adds up the wakes of all copies,
// including those that remove themselves.
class SoloService : public game::SingleObject<SoloService> {
public:
    int setting = 0;
    // The count is shared by all tests in the process, so SetUp resets it to 0.
    static inline int wakes = 0;
    void Awake() override {
        // The base's Awake is what removes a later copy, and this override would replace it
        // without the call. The count goes up even for a copy that has just destroyed its object.
        SingleObject::Awake();
        ++wakes;
    }
    // This ties the "setting" key of a scene entry to the member, which is how LoadScene gives
    // each copy its number.
    static void Fields(engine::FieldList<SoloService>& f) { f("setting", &SoloService::setting); }
};

class SingleObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::ComponentRegistry::Register<SoloService>("SoloService");
        SoloService::wakes = 0;
        root_ = std::filesystem::temp_directory_path() / ("singleton-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "content/scene");
    }
    void TearDown() override {
        std::filesystem::remove_all(root_);
        engine::Log::SetEcho(true);
    }

    // A scene holding `copies` objects with a SoloService whose setting is 1, 2, ...
    void LoadScene(int copies) {
        // For two copies this builds Service1 with setting 1 and Service2 with setting 2, with a
        // comma before the second only.
        std::string objects;
        for (int i = 1; i <= copies; ++i)
            objects += std::string(i > 1 ? "," : "") + R"({"name": "Service)" + std::to_string(i) +
                       R"(", "components": [{"type": "SoloService", "setting": )" + std::to_string(i) + "}]}";
        std::ofstream(root_ / "content/scene/game.json") << R"({"objects": [)" + objects + "]}";
        const auto result = engine::SceneLoader(root_).LoadScene(world_, "content/scene/game.json");
        ASSERT_TRUE(result.ok()) << engine::Describe(result.errors);
    }

    // Searching the world leaves it as it is, whereas instance() would make a service when there
    // is none and so spoil the count.
    size_t LiveServices() const { return world_.FindObjectsOfType<SoloService>(true).size(); }

    std::filesystem::path root_;
    engine::World world_;
};

TEST_F(SingleObjectTest, WithoutACopyTheFirstUseMakesOneNamedAfterTheTypeThatSurvivesLoads) {
    // No scene is loaded, so this call has to create the object. The component wakes within the
    // call, as the count of 1 shows.
    SoloService& made = SoloService::instance();
    EXPECT_EQ(made.gameObject().name(), "SoloService");
    EXPECT_EQ(world_.Find("SoloService"), &made.gameObject());
    EXPECT_EQ(SoloService::wakes, 1);
    EXPECT_EQ(&SoloService::instance(), &made);

    world_.UnloadScene();
    world_.Advance(1);
    EXPECT_EQ(&SoloService::instance(), &made);
    EXPECT_EQ(LiveServices(), 1u);
}

TEST_F(SingleObjectTest, TheSceneCopyIsKeptAndTheCopyOfAReloadedSceneRemovesItself) {
    LoadScene(1);
    // This first use makes the scene's copy the held one. It has to come before the reload, since
    // a copy removes itself only when another is already held.
    SoloService& first = SoloService::instance();
    EXPECT_EQ(first.setting, 1);
    EXPECT_EQ(first.gameObject().name(), "Service1");

    world_.UnloadScene();
    LoadScene(1);
    EXPECT_EQ(SoloService::wakes, 2);  // the new copy woke, and destroyed its object at once
    EXPECT_EQ(LiveServices(), 1u);
    // The whole object of the second copy is gone, not just its component.
    EXPECT_EQ(world_.ObjectCount(), 1u);
    EXPECT_EQ(&SoloService::instance(), &first);
}

TEST_F(SingleObjectTest, CopiesThatWakeBeforeTheFirstUseAllStay) {
    // Nothing has asked for the instance yet, so neither copy finds another one held when it
    // wakes.
    LoadScene(2);
    EXPECT_EQ(LiveServices(), 2u);
    EXPECT_EQ(SoloService::instance().setting, 1);  // the first one found
    // Choosing an instance does not remove the other copy afterwards.
    EXPECT_EQ(LiveServices(), 2u);
}

TEST_F(SingleObjectTest, ADestroyedInstanceCountsAsEmpty) {
    SoloService& first = SoloService::instance();
    // The value marks the first component. Reading 0 later proves that the second is new, which
    // comparing addresses could not, because memory may be reused.
    first.setting = 7;
    world_.DestroyImmediate(first.gameObject());
    SoloService& second = SoloService::instance();
    EXPECT_EQ(second.setting, 0);
    EXPECT_EQ(LiveServices(), 1u);
}

TEST_F(SingleObjectTest, OneMadeWhileALoadBatchIsOpenStaysWhenItWakesLater) {
    // An open batch puts off waking until EndLoad. The component is then already the held instance
    // when its own Awake runs, and it must not take itself for a surplus copy.
    world_.BeginLoad();
    SoloService& made = SoloService::instance();
    EXPECT_EQ(SoloService::wakes, 0);
    world_.EndLoad();
    EXPECT_EQ(SoloService::wakes, 1);
    EXPECT_FALSE(made.gameObject().destroyed());
    EXPECT_EQ(&SoloService::instance(), &made);
}

// Assigning the handle in Awake is the whole registration, so the last component to wake replaces
// the one before.
class Registering : public game::Singleton<Registering> {
public:
    void Awake() override { s_Instance = *this; }
};
// Neither this type nor Pool assigns an instance, so their accessors stay empty even with a
// component in the world.
class Silent : public game::Singleton<Silent> {};
class Pool : public game::MonoSingletonExt<Pool> {};

TEST(Singleton, InstanceIsWhatTheSubclassRegisteredAndNeverSearches) {
    engine::World world;
    EXPECT_FALSE(Registering::Instance());
    engine::GameObject& object = world.CreateObject("Cameras");
    Registering& registered = object.AddComponent<Registering>();
    object.AddComponent<Silent>();
    object.AddComponent<Pool>();
    EXPECT_EQ(Registering::Instance().Get(), &registered);
    EXPECT_FALSE(Silent::Instance());  // present in the scene, but it never registered
    EXPECT_FALSE(Pool::instance());

    // A template copy registers itself too, since it wakes like any new component.
    engine::GameObject& copy = world.Instantiate(object);
    EXPECT_EQ(Registering::Instance().Get(), copy.GetComponent<Registering>().Get());
    world.DestroyImmediate(copy);
    // The original is still in the world, but the copy had replaced it in the handle, and nothing
    // falls back to it.
    EXPECT_FALSE(Registering::Instance());
}

}  // namespace
}  // namespace infratest
