// Poses an animator shows on a small rig of its own, checked bone by bone against recorded values: keys
// that do not start at zero (the loop closes before the first key and after the last), a last key at the
// clip's length, keys shared by several tracks, half turns between keys, a clip that plays once and
// holds its ends, constant tracks, blends, an interrupted blend, a state blending into itself, speeds,
// jumps of time and replay times that go back. A world nothing draws poses the rig only when it is read:
// read at every other checkpoint, it shows the same poses, skipped frames before blends and interrupts
// included.
#include <nlohmann/json.hpp>

#include "AnimFixture.h"

using namespace anim_test;

namespace {

constexpr const char* kRig = R"({
    "palette": {"skin": "#f2c49b"},
    "bones": [
        {"name": "Root", "offset": [0, 1, 0], "group": "torso"},
        {"name": "Spine", "parent": "Root", "offset": [0, 0.2, 0], "group": "torso"},
        {"name": "Arm", "parent": "Spine", "offset": [-0.2, 0.3, 0], "group": "arm"},
        {"name": "Hand", "parent": "Arm", "offset": [0, -0.3, 0], "group": "hand"},
        {"name": "Eye", "parent": "Spine", "offset": [0, 0.5, 0.1], "group": "head"}]})";

constexpr const char* kClips = R"([
    {"name": "Swing", "length": 1.0,
     "rotations": {"Spine": [[0.1, 10, 20, 0], [0.35, -30, 170, 5], [0.6, 40, -170, 0], [0.85, 0, 10, -20]],
                   "Hand": [[0.1, 0, 0, 90], [0.35, 0, 0, -90], [0.6, 45, 0, 0], [0.85, 0, 0, 179]],
                   "Arm": [[0, 0, 0, -60], [0.5, 80, 0, 30]]},
     "positions": {"Root": [[0.1, 0, 0, 0], [0.35, 0, 0.05, 0.01], [0.6, 0.02, -0.03, 0]]}},
    {"name": "Wave", "length": 0.8,
     "rotations": {"Arm": [[0, 0, 0, -150], [0.3, 20, 10, -170], [0.8, 0, 0, -150]]},
     "positions": {"Root": [[0.2, 0, 0.1, 0]]}},
    {"name": "Fall", "length": 0.5, "loop": false,
     "rotations": {"Spine": [[0.1, 0, 0, 0], [0.2, 60, 0, 0], [0.4, 90, 30, 0]], "Hand": [[0.3, 0, 90, 0]]}}
])";

constexpr const char* kController = R"({
    "parameters": {"Go": "trigger", "Mode": "int"},
    "defaultState": "Swing",
    "states": [{"name": "Swing", "clip": "Swing"}, {"name": "Wave", "clip": "Wave", "speed": 1.5},
               {"name": "Fall", "clip": "Fall"}],
    "anyState": [{"to": "Swing", "when": ["Go", "Mode == 1"], "blend": 0.2},
                 {"to": "Wave", "when": ["Go", "Mode == 2"], "blend": 0.25},
                 {"to": "Fall", "when": ["Go", "Mode == 3"], "blend": 0.1}],
    "transitions": [{"from": "Fall", "to": "Swing", "exitTime": 1, "blend": 0.3}]})";

// Local rotation and position of every bone, in the rig's order.
struct BonePose {
    float qx, qy, qz, qw, px, py, pz;
};

// Every bone at each checkpoint of the script below, as the animator posed them before it was made faster.
const BonePose kReference[][5] = {
    // looping
    {{0, 0, 0, 1, 0.00263889134, 0.992569447, -0.000694444636},
     {0.0561246872, 0.0523070097, -0.0696487427, 0.994617045, 0, 0.200000003, 0},
     {0.0020266457, -0.000543038128, -0.498466909, 0.866906226, -0.200000003, 0.300000012, 0},
     {-0.0135564515, 0, 0.894937575, 0.445985436, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // looping
    {{0, 0, 0, 1, 0, 1, 0},
     {0.0858316422, 0.172987401, -0.0151344351, 0.981060266, 0, 0.200000003, 0},
     {0.0675201043, -0.018091958, -0.446892351, 0.891852617, -0.200000003, 0.300000012, 0},
     {0, 0, 0.707106829, 0.707106829, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // looping
    {{0, 0, 0, 1, -0.000622219406, 1.05040002, 0.00989333354},
     {0.0242799129, 0.954236388, 0.274513811, 0.116127588, 0, 0.200000003, 0},
     {0.50666827, -0.135761365, 0.0189869609, 0.851173103, -0.200000003, 0.300000012, 0},
     {-0.0114307003, 0, -0.691375971, 0.722404838, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // looping
    {{0, 0, 0, 1, 0.0191822201, 0.968337774, -0.000577777741},
     {0.0391765088, -0.890588045, 0.420053393, -0.169921577, 0, 0.200000003, 0},
     {0.50666821, -0.135761321, 0.018986728, 0.851173162, -0.200000003, 0.300000012, 0},
     {0.388845474, 0, 0.33369723, 0.858746409, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // looping
    {{0, 0, 0, 1, 0.00263890065, 0.992569447, -0.000694446033},
     {0.0561245792, 0.0523067862, -0.0696488619, 0.994617105, 0, 0.200000003, 0},
     {0.002026584, -0.000543021539, -0.498466939, 0.866906166, -0.200000003, 0.300000012, 0},
     {-0.0135565167, 0, 0.894938052, 0.445984513, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // looping
    {{0, 0, 0, 1, 0.018750025, 0.968402743, -0.000694438349},
     {0.0414563231, -0.856953323, 0.4309389, -0.279649824, 0, 0.200000003, 0},
     {0.480894208, -0.128855214, -0.0161773805, 0.867107511, -0.200000003, 0.300000012, 0},
     {0.37464568, 0, 0.452510297, 0.8092435, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // a long frame
    {{0, 0, 0, 1, 0.00884853862, 1.02066803, 0.00678817183},
     {-0.00505439471, 0.99437505, 0.0343990847, -0.100047573, 0, 0.200000003, 0},
     {0.612416089, -0.16409637, 0.183171988, 0.75131017, -0.200000003, 0.300000012, 0},
     {0.163846284, 0, -0.561676621, 0.810970902, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // blend starts
    {{0, 0, 0, 1, 0.0106981378, 1.0134474, 0.00589893106},
     {-0.00863041356, 0.99304384, -0.015850462, -0.116354063, 0, 0.200000003, 0},
     {0.617357731, -0.165420458, 0.191931695, 0.744760275, -0.200000003, 0.300000012, 0},
     {0.198506191, 0, -0.507085145, 0.838725269, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // blend under way
    {{0, 0, 0, 1, 0.0115990769, 1.02518773, 0.000517270702},
     {-0.0200693961, 0.73105973, -0.222190633, -0.6448102, 0, 0.200000003, 0},
     {0.492495418, -0.183310881, 0.680705369, 0.510377884, -0.200000003, 0.300000012, 0},
     {0.22008431, 0, -0.0665818229, 0.973205924, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // interrupted blend
    {{0, 0, 0, 1, 0.0115990769, 1.02518773, 0.000517270702},
     {-0.0200693961, 0.73105973, -0.222190633, -0.6448102, 0, 0.200000003, 0},
     {0.492495418, -0.183310881, 0.680705369, 0.510377884, -0.200000003, 0.300000012, 0},
     {0.22008431, 0, -0.0665818229, 0.973205924, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // blend from the frozen pose
    {{0, 0, 0, 1, 0.00386635866, 1.00839591, 0.000172423548},
     {-0.00750844553, 0.273507088, -0.0831268877, -0.95824188, 0, 0.200000003, 0},
     {0.193716928, -0.0721030459, 0.267746955, 0.941056132, -0.200000003, 0.300000012, 0},
     {0.0810877234, 0.502089143, -0.0245313626, 0.86065644, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // holds before its first key
    {{0, 0, 0, 1, 0, 1, 0},
     {0.34529227, -0.0138368793, 0.0138368793, 0.938291192, 0, 0.200000003, 0},
     {0, 0, 0, 1, -0.200000003, 0.300000012, 0},
     {0, 0.707106829, 0, 0.707106829, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // exit blend
    {{0, 0, 0, 1, 0, 1, 0},
     {0.683012724, 0.183012709, -0.183012709, 0.683012724, 0, 0.200000003, 0},
     {0, 0, 0, 1, -0.200000003, 0.300000012, 0},
     {0, 0.707106829, 0, 0.707106829, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // back in the loop
    {{0, 0, 0, 1, 0.0139200184, 1.00031996, 0.00423999038},
     {-0.0146416668, 0.984902322, -0.106667466, -0.135555103, 0, 0.200000003, 0},
     {0.620885193, -0.166365683, 0.198266909, 0.739942133, -0.200000003, 0.300000012, 0},
     {0.258636802, 0, -0.394003659, 0.881968319, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // blend into itself
    {{0, 0, 0, 1, 0.015528895, 0.983225167, 0.00130370108},
     {-0.0380596481, 0.899420977, -0.217429385, -0.377250433, 0, 0.200000003, 0},
     {0.536965609, -0.143879488, 0.0623667687, 0.828901112, -0.200000003, 0.300000012, 0},
     {0.306807518, 0, 0.0173091888, 0.951614201, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // faster
    {{0, 0, 0, 1, -0.000899998471, 1.05017495, 0.00976500101},
     {0.0271627977, 0.949180186, 0.279230744, 0.142651141, 0, 0.200000003, 0},
     {0.494130105, -0.132401749, 0.00169561803, 0.8592453, -0.200000003, 0.300000012, 0},
     {-0.0162440613, 0, -0.677648306, 0.735206783, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // stopped
    {{0, 0, 0, 1, -0.000899998471, 1.05017495, 0.00976500101},
     {0.0271627977, 0.949180186, 0.279230744, 0.142651141, 0, 0.200000003, 0},
     {0.494130105, -0.132401749, 0.00169561803, 0.8592453, -0.200000003, 0.300000012, 0},
     {-0.0162440613, 0, -0.677648306, 0.735206783, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // replay
    {{0, 0, 0, 1, -0.00159999542, 1.04799998, 0.00912000611},
     {0.0375899747, 0.926615179, 0.285303652, 0.242019042, 0, 0.200000003, 0},
     {0.452398777, -0.121219888, -0.0534361675, 0.881921589, -0.200000003, 0.300000012, 0},
     {-0.0275439993, 0, -0.609646082, 0.792195022, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // replay
    {{0, 0, 0, 1, -0.00240000011, 1.02480006, 0.00424000062},
     {0.0862547681, 0.583969891, 0.1578888, 0.791587293, 0, 0.200000003, 0},
     {0.245747343, -0.0658477992, -0.285843015, 0.923886418, -0.200000003, 0.300000012, 0},
     {-0.0242704414, 0, 0.158997908, 0.986980557, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // replay
    {{0, 0, 0, 1, 0.00579000078, 0.98606503, -0.00104999985},
     {0.0244410336, 0.0175990742, -0.103664488, 0.994156241, 0, 0.200000003, 0},
     {0.0176057648, -0.00471742265, -0.486556113, 0.87345916, -0.200000003, 0.300000012, 0},
     {-0.0262316447, 0, 0.980338156, 0.195573494, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // replay
    {{0, 0, 0, 1, 0.0033600023, 0.990960002, -0.000800000271},
     {0.0483719818, 0.0385967121, -0.0782758668, 0.995009243, 0, 0.200000003, 0},
     {0, 0, -0.5, 0.866025388, -0.200000003, 0.300000012, 0},
     {-0.0175460763, 0, 0.923728406, 0.382646084, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // replay
    {{0, 0, 0, 1, 0.0199999996, 0.970000029, 0},
     {0.0298090391, -0.936116815, 0.340718657, 0.0818996653, 0, 0.200000003, 0},
     {0.58171165, -0.155869156, 0.131383538, 0.787435591, -0.200000003, 0.300000012, 0},
     {0.382683456, 0, 0, 0.923879504, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // played near the end
    {{0, 0, 0, 1, 0, 1.10000002, 0},
     {0, 0, 0, 1, 0, 0.200000003, 0},
     {-0.00545149064, 0.0139181642, -0.969430149, 0.244911864, -0.200000003, 0.300000012, 0},
     {0, 0, 0, 1, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // played past the end
    {{0, 0, 0, 1, 0, 1, 0},
     {0.683012724, 0.183012709, -0.183012709, 0.683012724, 0, 0.200000003, 0},
     {0, 0, 0, 1, -0.200000003, 0.300000012, 0},
     {0, 0.707106829, 0, 0.707106829, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
    // played from the start
    {{0, 0, 0, 1, 0, 1, 0},
     {0, 0, 0, 1, 0, 0.200000003, 0},
     {0, 0, 0, 1, -0.200000003, 0.300000012, 0},
     {0, 0.707106829, 0, 0.707106829, 0, -0.300000012, 0},
     {0, 0, 0, 1, 0, 0.5, 0.100000001}},
};

// Which checkpoints the script reads, and whether its world draws (posing every frame) or poses on demand.
struct Reading {
    const char* name;
    bool drawn;
    int firstRead;  // reads checkpoints firstRead, firstRead + step, ...
    int step;
};
void PrintTo(const Reading& reading, std::ostream* out) {
    *out << reading.name;
}

class PoseReference : public ::testing::TestWithParam<Reading> {
protected:
    PoseReference() {
        engine::Log::SetEcho(false);
        auto rig = engine::RigDescription::Parse(kRig, "small rig");
        if (!rig) throw std::runtime_error(rig.error());
        engine::AnimatorController::ClipSet clips;
        for (const auto& doc : nlohmann::json::parse(kClips)) {
            auto clip = engine::AnimationClip::Parse(doc, "small clip");
            if (!clip) throw std::runtime_error(clip.error());
            const std::string name = clip.value().name();
            clips[name] = std::make_shared<const engine::AnimationClip>(std::move(clip).value());
        }
        auto controller =
            engine::AnimatorController::Parse(nlohmann::json::parse(kController), "small controller", clips);
        if (!controller) throw std::runtime_error(controller.error());
        engine::GameObject& model = world.CreateObject("Model");
        rig_ = &model.AddComponent<engine::HumanoidRig>();
        rig_->Build(std::make_shared<const engine::RigDescription>(std::move(rig).value()));
        animator = &model.AddComponent<engine::Animator>();
        animator->SetController(controller.value());
    }

    void Frames(int n, float dt = 1.0f / 60) { world.Advance(n, dt); }
    void Go(int mode) {
        animator->SetTrigger("Go");
        animator->SetInteger("Mode", mode);
    }
    // Compares the rig with the next recorded checkpoint, when this reading reads it.
    void Check(const char* where) {
        ASSERT_LT(checkpoint_, std::size(kReference)) << where;
        const Reading& reading = GetParam();
        const int index = static_cast<int>(checkpoint_);
        const BonePose* expected = kReference[checkpoint_++];
        if (index < reading.firstRead || (index - reading.firstRead) % reading.step != 0) return;
        if (!reading.drawn) rig_->EnsurePosed();
        for (int b = 0; b < rig_->boneCount(); ++b) {
            const engine::Transform& bone = *rig_->bone(b);
            const engine::Quat q = bone.localRotation();
            const engine::Vec3 p = bone.localPosition();
            const float actual[] = {q.x, q.y, q.z, q.w, p.x, p.y, p.z};
            const BonePose& e = expected[b];
            const float wanted[] = {e.qx, e.qy, e.qz, e.qw, e.px, e.py, e.pz};
            for (int k = 0; k < 7; ++k)
                EXPECT_NEAR(actual[k], wanted[k], 2e-6f) << where << ", checkpoint " << checkpoint_ - 1
                                                         << ", bone " << bone.name() << ", value " << k;
        }
    }
    size_t checkpoints() const { return checkpoint_; }

    engine::World world;
    engine::AnimationSystem animation{world, {.poseEveryFrame = GetParam().drawn}};
    engine::Animator* animator = nullptr;

private:
    engine::HumanoidRig* rig_ = nullptr;
    size_t checkpoint_ = 0;
};

TEST_P(PoseReference, PosesMatchTheRecordedOnesThroughLoopsBlendsSpeedsAndReplays) {
    // One clip over its loops, through the wrap before its first key and after its last.
    for (int step : {1, 5, 14, 20, 21, 40}) {
        Frames(step);
        Check("looping");
    }
    Frames(1, 0.77f);
    Check("a long frame");

    // Into a clip whose last key sits at its length, then interrupted mid-blend by a clip that plays once.
    Go(2);
    Frames(1);
    Check("blend starts");
    Frames(6);
    Check("blend under way");
    Go(3);
    Frames(1);
    Check("interrupted blend");
    Frames(4);
    Check("blend from the frozen pose");
    Frames(6);
    Check("holds before its first key");
    // Past its end it holds its last keys, then leaves by its exit time.
    Frames(20);
    Check("exit blend");
    Frames(30);
    Check("back in the loop");

    // A state blending into itself from an earlier time.
    Go(1);
    Frames(3);
    Check("blend into itself");

    animator->SetSpeed(2.5f);
    Frames(7);
    Check("faster");
    animator->SetSpeed(0);
    Frames(3);
    Check("stopped");
    animator->SetSpeed(1);

    // Replay times jump forward and back.
    animator->StartPlayback();
    for (float seconds : {5.3f, 0.2f, 3.95f, 0.0f, 0.6f}) {
        animator->SetPlaybackTime(seconds);
        Frames(1);
        Check("replay");
    }
    animator->StopPlayback();

    animator->Play("Wave", 0.9f);
    Frames(1);
    Check("played near the end");
    animator->Play("Fall", 2.0f);
    Frames(1);
    Check("played past the end");
    animator->Play("Fall", 0.0f);
    Frames(1);
    Check("played from the start");
    EXPECT_EQ(checkpoints(), std::size(kReference)) << "every recorded checkpoint is checked";
}

INSTANTIATE_TEST_SUITE_P(Worlds, PoseReference,
                         ::testing::Values(Reading{"Drawn", true, 0, 1}, Reading{"OnDemandOdd", false, 1, 2},
                                           Reading{"OnDemandEven", false, 0, 2}),
                         [](const ::testing::TestParamInfo<Reading>& p) { return p.param.name; });

}  // namespace
