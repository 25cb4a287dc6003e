// Lifecycle order of components for every way an object comes and goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace {

using engine::World;

// Collects the callbacks of every scenario in one list, which is then compared with the exact
// expected order. It is global because components write to it from inside the engine's calls and
// the table's functions cannot capture anything. Scenarios add lines such as "--frame" to separate
// phases, and clear the list to drop what their setup produced.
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

// The object is switched before the component is added, so a probe on an inactive object does not
// wake here. On an active one, outside a load, Awake and OnEnable are already in the journal when
// this returns.
Probe& AddProbe(World& world, const std::string& tag, bool active = true) {
    auto& go = world.CreateObject(tag);
    go.SetActive(active);
    return go.AddComponent<Probe>(tag);
}

// A probe whose per-frame step also runs a hook, to change other components mid-step.
class Meddler : public Probe {
public:
    using Probe::Probe;
    std::function<void()> hook;
    // Copies the object as a Meddler, hook included, rather than as the Probe it derives from.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Meddler>(*this); }
    void Update() override {
        Probe::Update();
        // The hook is emptied before it is called, so it runs in one update only and a later frame
        // cannot call it again.
        if (hook) std::exchange(hook, nullptr)();
    }
};

// Steps only per frame: the other repeated steps are its class's base ones.
class UpdateOnly : public engine::Behaviour<UpdateOnly> {
public:
    void Update() override { journal.push_back("only.Update"); }
};

struct Case {
    const char* name;
    // A plain function pointer: the lambdas in the table must stay free of captures to convert to
    // it.
    void (*act)(World&);
    std::vector<std::string> expected;
};

// Every frame is 0.02 s so each frame runs exactly one fixed step.
constexpr float kFrame = 0.02f;

const Case kCases[] = {
    {"created at load: all wakes, then starts before the first step",
     [](World& w) {
         // Between BeginLoad and EndLoad added components do not wake, which is why "--loaded"
         // comes before the first Awake. EndLoad then gives each probe its Awake and OnEnable
         // together, before moving on to the next.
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
                 // The flag keeps the second frame from making another probe. The spawner journals
                 // nothing itself, so the list holds only the lines of "late".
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
         // This frame leaves no lines, so "--activate" is the first entry.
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
         // Drops Awake and OnEnable. No frame has run, so the probe is destroyed without ever
         // having started, yet still gets OnDisable and OnDestroy.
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
         // Only requests the destruction: the next frame runs all three steps of the probe first
         // and then ends with OnDisable and OnDestroy.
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
         // Only the parent is switched, yet the child is disabled and enabled with it, after the
         // parent both times.
         parent.gameObject().SetActive(false);
         parent.gameObject().SetActive(true);
     },
     {"parent.OnDisable", "child.OnDisable", "parent.OnEnable", "child.OnEnable"}},
    {"a step that switches later components: a disabled one misses the rest, an enabled one joins the next "
     "step",
     [](World& w) {
         auto& first = w.CreateObject("m").AddComponent<Meddler>("m");
         Probe& off = AddProbe(w, "off");
         Probe& on = AddProbe(w, "on");
         on.SetEnabled(false);
         w.Frame(kFrame);
         // Enabled for one frame so that its Start is over before the journal is cleared;
         // otherwise that line would appear in the measured frame.
         on.SetEnabled(true);
         w.Frame(kFrame);
         on.SetEnabled(false);
         journal.clear();
         // Runs inside the Update of "m", the first of the three. "off" then misses Update and
         // LateUpdate, having had only its fixed step. "on" gets OnEnable at once but no Update in
         // this pass, although it comes later in the order, and joins at LateUpdate.
         first.hook = [&] {
             off.SetEnabled(false);
             on.SetEnabled(true);
         };
         w.Frame(kFrame);
     },
     {"m.FixedUpdate", "off.FixedUpdate", "m.Update", "off.OnDisable", "on.OnEnable", "m.LateUpdate",
      "on.LateUpdate"}},
    {"components destroyed meanwhile leave the others stepping in creation order",
     [](World& w) {
         std::vector<Probe*> probes;
         for (const char* tag : {"a", "b", "c", "d", "e"}) probes.push_back(&AddProbe(w, tag));
         w.Frame(kFrame);
         // "b" goes at the end of the next frame and "d" at once, so both are gone when "f" is
         // added. Their pointers in probes must not be used after that.
         w.Destroy(probes[1]->gameObject());
         w.DestroyImmediate(probes[3]->gameObject());
         w.Frame(kFrame);
         AddProbe(w, "f");
         journal.clear();
         w.Frame(kFrame);
     },
     {"f.Start", "a.FixedUpdate", "c.FixedUpdate", "e.FixedUpdate", "f.FixedUpdate", "a.Update", "c.Update",
      "e.Update", "f.Update", "a.LateUpdate", "c.LateUpdate", "e.LateUpdate", "f.LateUpdate"}},
    {"a few destroyed at a time in a larger world: the others and newcomers step in creation order",
     [](World& w) {
         struct Named : engine::Behaviour<Named> {
             void Update() override { journal.push_back(gameObject().name()); }
         };
         std::vector<engine::GameObject*> made;
         for (int i = 0; i < 12; ++i) made.push_back(&w.CreateObject("p" + std::to_string(i)));
         for (engine::GameObject* go : made) go->AddComponent<Named>();
         w.Frame(kFrame);
         journal.clear();
         // p3 is missing from the very next frame, while n1, added after it, steps in that same
         // frame behind p11.
         w.DestroyImmediate(*made[3]);
         w.CreateObject("n1").AddComponent<Named>();
         w.Frame(kFrame);
         journal.push_back("--");
         // p0, p5 and p7 still step in the frame that follows and are missing only from the last
         // group, where n2 comes after n1.
         for (const int i : {0, 5, 7}) w.Destroy(*made[static_cast<size_t>(i)]);
         w.Frame(kFrame);
         journal.push_back("--");
         w.CreateObject("n2").AddComponent<Named>();
         w.Frame(kFrame);
     },
     {"p0", "p1", "p2", "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11", "n1", "--",
      "p0", "p1", "p2", "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11", "n1", "--",
      "p1", "p2", "p4", "p6", "p8", "p9", "p10", "p11", "n1", "n2"}},
    {"a class without some steps keeps the steps it has in every later world",
     [](World& w) {
         w.CreateObject("only").AddComponent<UpdateOnly>();
         w.Frame(kFrame);
         w.Frame(kFrame);
         journal.push_back("--second");
         // A second world alive beside the first, with the same class in it. It is destroyed when
         // this function returns, after "--end", so the OnDisable and OnDestroy of "p" close the
         // list.
         World second;
         second.CreateObject("only").AddComponent<UpdateOnly>();
         AddProbe(second, "p");
         second.Frame(kFrame);
         journal.push_back("--end");
     },
     {"only.Update", "only.Update", "--second", "p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate",
      "only.Update", "p.Update", "p.LateUpdate", "--end", "p.OnDisable", "p.OnDestroy"}},
};

class Lifecycle : public ::testing::TestWithParam<Case> {};

TEST_P(Lifecycle, Order) {
    // The world of the previous case journals its teardown after that case was compared, so those
    // lines must be dropped here.
    journal.clear();
    World world;
    GetParam().act(world);
    // Compared while the world still exists, so the callbacks of its own teardown are not part of
    // the expected lists.
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Lifecycle, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<Case>& p) {
    std::string n;
    // Test names may hold only letters, digits and underscores, so other characters become '_'.
    // The first case gives "created_at_load__all_wakes__th0"; the index at the end keeps names
    // unique when their first 30 characters match. The cast is needed because isalnum is undefined
    // for negative values.
    for (char c : std::string(p.param.name).substr(0, 30)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n + std::to_string(p.index);
});

}  // namespace
