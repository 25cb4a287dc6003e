// Rigs posed on demand, in a world nothing draws: two twin models play the same commands; one is read
// every frame, the other only now and then through what the game reads (a sleeping ragdoll's muscle
// targets, the model's bounds, the bones after EnsurePosed). Whenever it is read it shows exactly what its
// twin shows, through blends, interrupted blends, jumps and replays; left unread, its bones hold still.
// A kicked bot's ragdoll, limp, pinned again, put to sleep and woken, is read exactly as in a drawn world.
#include <functional>

#include "AnimFixture.h"
#include "RagdollFixture.h"
#include "engine/anim/ActiveRagdoll.h"

using namespace anim_test;
using engine::Vec3;

namespace {

class PoseOnDemand : public ::testing::Test {
protected:
    PoseOnDemand() {
        engine::Log::SetEcho(false);
        // The game's sleeping puppet: built on the rig, its object inactive until a kick wakes it.
        engine::GameObject& puppet = world.CreateObject("Puppet", &sparse.transform());
        ragdoll = &puppet.AddComponent<engine::ActiveRagdoll>();
        ragdoll->Build(sparseRig);
        puppet.SetActive(false);
    }

    void ExpectSameBones(const char* where) const {
        for (int b = 0; b < everyRig.boneCount(); ++b) {
            const engine::Transform& e = *everyRig.bone(b);
            const engine::Transform& s = *sparseRig.bone(b);
            EXPECT_EQ(s.localRotation(), e.localRotation()) << where << ", bone " << e.name();
            EXPECT_EQ(s.localPosition(), e.localPosition()) << where << ", bone " << e.name();
        }
    }

    engine::World world;
    engine::AnimationSystem animation{world, {.poseEveryFrame = false}};
    engine::GameObject& every = Model(world, "Read every frame");
    engine::GameObject& sparse = Model(world, "Read now and then");
    engine::HumanoidRig& everyRig = *every.GetComponent<engine::HumanoidRig>();
    engine::HumanoidRig& sparseRig = *sparse.GetComponent<engine::HumanoidRig>();
    engine::ActiveRagdoll* ragdoll = nullptr;
};

TEST_F(PoseOnDemand, ARigReadNowAndThenShowsWhatItsTwinReadEveryFrameShows) {
    const auto trigger = [](const char* name, const char* integer, int value) {
        return [=](engine::Animator& a) {
            a.SetTrigger(name);
            if (integer) a.SetInteger(integer, value);
        };
    };
    const std::vector<std::pair<int, std::function<void(engine::Animator&)>>> commands = {
        {0, [](engine::Animator& a) { a.Play("Run 2"); }},
        {20, trigger("IsStandPose", "StandPoseType", 3)},
        {24, trigger("IsRun", "RunType", 4)},  // interrupts the blend into the pose
        {27, trigger("IsDance", "DanceType", 2)},
        {29, [](engine::Animator& a) { a.Play("Dance 1", 0.3f); }},  // a jump ends the blend
        {40, trigger("IsDance", "DanceType", 3)},
        {44,
         [](engine::Animator& a) {
             a.StartPlayback();
             a.SetPlaybackTime(0.5f);
         }},
        {47, [](engine::Animator& a) { a.SetPlaybackTime(0.1f); }},
        {50, [](engine::Animator& a) { a.StopPlayback(); }},
        {55, trigger("IsStand", nullptr, 0)},
        {58, trigger("IsRun", "RunType", 1)},  // interrupts again, two frames in
        {61, trigger("IsStandPose", "StandPoseType", 7)},
    };
    // The sparse twin is read through each of the game's readers in turn.
    const std::vector<std::pair<int, std::function<void()>>> reads = {
        {5, [&] { EXPECT_EQ(ragdoll->muscles().front().target->position(), everyRig.bone(0)->position()); }},
        {25, [&] { EXPECT_EQ(sparseRig.WorldBoundsCenter(), everyRig.WorldBoundsCenter()); }},
        {31, [&] { sparseRig.EnsurePosed(); }},
        {46,
         [&] {
             for (const engine::Muscle& m : ragdoll->muscles())
                 EXPECT_EQ(m.target->rotation(), everyRig.bone(m.bone)->rotation()) << m.name;
         }},
        {60, [&] { EXPECT_EQ(sparseRig.WorldBoundsCenter(), everyRig.WorldBoundsCenter()); }},
        {90, [&] { sparseRig.EnsurePosed(); }},
    };

    size_t nextCommand = 0, nextRead = 0;
    engine::Quat heldLeg;
    for (int frame = 0; frame <= 90; ++frame) {
        for (; nextCommand < commands.size() && commands[nextCommand].first == frame; ++nextCommand)
            for (engine::GameObject* model : {&every, &sparse})
                commands[nextCommand].second(*model->GetComponent<engine::Animator>());
        world.Frame(1.0f / 60);
        everyRig.EnsurePosed();
        if (frame == 12) {
            // Unread since frame 5, the bones still hold the pose shown then.
            EXPECT_EQ(sparseRig.bone("LeftUpperLeg")->localRotation(), heldLeg);
            EXPECT_NE(sparseRig.bone("LeftUpperLeg")->localRotation(),
                      everyRig.bone("LeftUpperLeg")->localRotation());
        }
        if (nextRead < reads.size() && reads[nextRead].first == frame) {
            reads[nextRead++].second();
            ExpectSameBones(("frame " + std::to_string(frame)).c_str());
            if (frame == 5) heldLeg = sparseRig.bone("LeftUpperLeg")->localRotation();
        }
    }
    EXPECT_EQ(nextRead, reads.size());
}

// A bot kicked while it runs, then as the game treats it: limp, pinned again over a few frames, its
// ragdoll put to sleep and woken by the next kick. Read between frames, where game code reads (the
// model's bounds each few frames, the muscles' targets on waking), in a world that draws or not.
std::vector<Vec3> KickedBotReadings(bool poseEveryFrame) {
    engine::World world;
    engine::PhysicsWorld physics{world, GameLayers()};
    engine::AnimationSystem animation{world, {.poseEveryFrame = poseEveryFrame}};
    engine::GameObject& ground = world.CreateObject("Ground");
    ground.SetLayer(9);
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
    const Bot bot = MakeBot(world, "Bot", {});
    bot.animator->Play("Run 3");
    engine::ActiveRagdoll& ragdoll = *bot.ragdoll;
    const auto weights = [&](float w) {
        ragdoll.muscleWeight = w;
        ragdoll.pinWeight = w;
    };
    std::vector<Vec3> readings;
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 20) {
            weights(0);
            ragdoll.rootBody()->AddForce({3, 2, 1}, engine::ForceMode::VelocityChange);
        }
        if (frame >= 70 && frame < 80) weights(static_cast<float>(frame - 69) / 10);  // getting up
        if (frame == 95) ragdoll.gameObject().SetActive(false);
        if (frame == 120) {
            for (const engine::Muscle& m : ragdoll.muscles()) readings.push_back(m.target->position());
            ragdoll.gameObject().SetActive(true);
            weights(0);
        }
        world.Frame(1.0f / 60);
        if (frame % 3 == 0) readings.push_back(bot.rig->WorldBoundsCenter());
    }
    return readings;
}

TEST(PoseOnDemandRagdoll, AKickedBotIsReadExactlyAsInADrawnWorld) {
    engine::Log::SetEcho(false);
    const std::vector<Vec3> drawn = KickedBotReadings(true);
    const std::vector<Vec3> onDemand = KickedBotReadings(false);
    ASSERT_EQ(onDemand.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(onDemand[i], drawn[i]) << "reading " << i;
    EXPECT_GT(engine::Distance(drawn[12], drawn[6]), 0.1f) << "the kick sends the model flying";
}

}  // namespace
