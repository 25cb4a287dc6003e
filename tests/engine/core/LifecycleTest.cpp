// Lifecycle order of components for every way an object comes and goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {

using engine::World;

std::vector<std::string> journal;

class Probe : public engine::Behaviour<Probe> {
public:
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    std::string tag;
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void FixedUpdate() override { journal.push_back(tag + ".FixedUpdate"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

Probe& AddProbe(World& world, const std::string& tag, bool active = true) {
    auto& go = world.CreateObject(tag);
    go.SetActive(active);
    return go.AddComponent<Probe>(tag);
}

struct Case {
    const char* name;
    void (*act)(World&);
    std::vector<std::string> expected;
};

// Every frame is 0.02 s so each frame runs exactly one fixed step.
constexpr float kFrame = 0.02f;

const Case kCases[] = {
    {"created at load: all wakes, then starts before the first step",
     [](World& w) {
         w.BeginLoad();
         AddProbe(w, "a");
         AddProbe(w, "b");
         journal.push_back("--loaded");
         w.EndLoad();
         w.Frame(kFrame);
     },
     {"--loaded", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.FixedUpdate",
      "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
    {"created during a frame: wakes at once, starts and steps from the next frame",
     [](World& w) {
         struct Spawner : engine::Behaviour<Spawner> {
             void Update() override {
                 if (!done) AddProbe(world(), "late");
                 done = true;
             }
             bool done = false;
         };
         w.CreateObject("spawner").AddComponent<Spawner>();
         w.Frame(kFrame);
         journal.push_back("--frame");
         w.Frame(kFrame);
     },
     {"late.Awake", "late.OnEnable", "--frame", "late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}},
    {"inactive object: wake waits for its first activation",
     [](World& w) {
         Probe& p = AddProbe(w, "idle", false);
         w.Frame(kFrame);
         journal.push_back("--activate");
         p.gameObject().SetActive(true);
         w.Frame(kFrame);
     },
     {"--activate", "idle.Awake", "idle.OnEnable", "idle.Start", "idle.FixedUpdate", "idle.Update",
      "idle.LateUpdate"}},
    {"deactivated: disabled, no steps, enabled again without a second wake or start",
     [](World& w) {
         Probe& p = AddProbe(w, "d");
         w.Frame(kFrame);
         journal.clear();
         p.gameObject().SetActive(false);
         w.Frame(kFrame);
         p.gameObject().SetActive(true);
     },
     {"d.OnDisable", "d.OnEnable"}},
    {"destroyed now: disable and destroy at once",
     [](World& w) {
         Probe& p = AddProbe(w, "n");
         journal.clear();
         w.DestroyImmediate(p.gameObject());
         journal.push_back("--after");
         w.Frame(kFrame);
     },
     {"n.OnDisable", "n.OnDestroy", "--after"}},
    {"destroyed at the end of the frame: steps of that frame still run",
     [](World& w) {
         Probe& p = AddProbe(w, "e");
         w.Frame(kFrame);
         journal.clear();
         w.Destroy(p.gameObject());
         w.Frame(kFrame);
         journal.push_back("--next");
         w.Frame(kFrame);
     },
     {"e.FixedUpdate", "e.Update", "e.LateUpdate", "e.OnDisable", "e.OnDestroy", "--next"}},
    {"children follow the parent's activation",
     [](World& w) {
         Probe& parent = AddProbe(w, "parent");
         auto& child = w.CreateObject("child", &parent.transform());
         child.AddComponent<Probe>("child");
         journal.clear();
         parent.gameObject().SetActive(false);
         parent.gameObject().SetActive(true);
     },
     {"parent.OnDisable", "child.OnDisable", "parent.OnEnable", "child.OnEnable"}},
};

class Lifecycle : public ::testing::TestWithParam<Case> {};

TEST_P(Lifecycle, Order) {
    journal.clear();
    World world;
    GetParam().act(world);
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Lifecycle, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<Case>& p) {
    std::string n;
    for (char c : std::string(p.param.name).substr(0, 30)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n + std::to_string(p.index);
});

}  // namespace
