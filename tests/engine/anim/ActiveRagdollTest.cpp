// The active ragdoll: at full weights it stays with the animated pose of a running bot, at zero it falls
// and comes to rest, it survives a long run of kicks, and its muscles pair up across rigs. Following,
// falling and being drawn where it is hold as well in a world nothing draws, which poses rigs only
// for their readers.
#include <cmath>

#include "RagdollFixture.h"
#include "engine/core/Random.h"

using namespace anim_test;
using engine::Vec3;

namespace {

// Measures, after animation and before rendering, how far each body is from the animated bone it follows.
struct PoseGap : engine::Behaviour<PoseGap> {
    engine::Ref<engine::ActiveRagdoll> ragdoll;
    bool measuring = false;
    float worst = 0, sum = 0;
    int count = 0;
    void LateUpdate() override {
        if (!measuring) return;
        for (const engine::Muscle& m : ragdoll->muscles()) {
            const float gap = engine::Distance(m.rigidbody->position(), m.target->position());
            worst = std::max(worst, gap);
            sum += gap;
            ++count;
        }
    }
    float mean() const { return count ? sum / static_cast<float>(count) : 0; }
};

bool AllFinite(const engine::ActiveRagdoll& r) {
    for (const engine::Muscle& m : r.muscles()) {
        const engine::Rigidbody& b = *m.rigidbody;
        if (!engine::IsFinite(b.position()) || !engine::IsFinite(b.velocity()) ||
            !engine::IsFinite(b.angularVelocity()))
            return false;
    }
    return true;
}

// The scene in a drawn world (true) and in one that poses rigs on demand (false).
class RagdollInBothWorlds : public RagdollTest, public ::testing::WithParamInterface<bool> {
protected:
    RagdollInBothWorlds() : RagdollTest({.poseEveryFrame = GetParam()}) {}
};
INSTANTIATE_TEST_SUITE_P(Worlds, RagdollInBothWorlds, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Drawn" : "OnDemand";
                         });

TEST_P(RagdollInBothWorlds, AtFullWeightsItFollowsTheAnimatedPoseOfARunningBot) {
    // A run, a wave and jumping jacks; the last two raise an arm past the shoulder's limp limits.
    const char* states[] = {"Run 1", "Pose 3", "Dance 4"};
    std::vector<Bot> bots;
    std::vector<PoseGap*> gaps;
    for (int k = 0; k < 3; ++k) {
        bots.push_back(MakeBot(world, states[k], {4.0f * k, 0, 0}));
        bots.back().animator->Play(states[k]);
        auto& gap = bots.back().root->AddComponent<PoseGap>();
        gap.ragdoll = engine::Ref<engine::ActiveRagdoll>(*bots.back().ragdoll);
        gaps.push_back(&gap);
    }
    // Walk them forward at a bot's speed through their bodies, turning a little, as the bots steer.
    for (int frame = 0; frame < 240; ++frame) {
        const float t = static_cast<float>(frame) / 60;
        const engine::Quat heading = engine::Quat::Euler(0, 20 * std::sin(t), 0);
        for (Bot& bot : bots) {
            bot.body->MoveRotation(heading);
            bot.body->MovePosition(bot.body->position() + heading * Vec3::Forward() * (2.0f / 60));
        }
        for (PoseGap* gap : gaps) gap->measuring = frame >= 60;
        world.Frame(1.0f / 60);
        for (const Bot& bot : bots) ASSERT_TRUE(AllFinite(*bot.ragdoll));
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(bots[static_cast<size_t>(k)].body->position().z, 5.0f) << states[k];
        EXPECT_LT(gaps[static_cast<size_t>(k)]->mean(), 0.03f) << states[k];
        EXPECT_LT(gaps[static_cast<size_t>(k)]->worst, 0.1f) << states[k];
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Part way up a get-up blend the pins alone hold a running bot's pose: its joints rest, and come back
// as soon as the pins weaken.
TEST_P(RagdollInBothWorlds, FromTheRestingPinOnItsJointsRestAndThePinsAloneKeepThePose) {
    Bot bot = MakeBot(world, "Run 1", {0, 0, 0});
    bot.animator->Play("Run 1");
    auto& gap = bot.root->AddComponent<PoseGap>();
    gap.ragdoll = engine::Ref<engine::ActiveRagdoll>(*bot.ragdoll);
    bot.ragdoll->muscleWeight = engine::ActiveRagdoll::kRestingPin;
    bot.ragdoll->pinWeight = engine::ActiveRagdoll::kRestingPin;
    const auto jointsHeld = [&] {
        int held = 0;
        for (const engine::Muscle& m : bot.ragdoll->muscles())
            if (m.joint && !m.joint->suspended()) ++held;
        return held;
    };
    for (int frame = 0; frame < 180; ++frame) {
        bot.body->MovePosition(bot.body->position() + Vec3::Forward() * (2.0f / 60));
        gap.measuring = frame >= 60;
        world.Frame(1.0f / 60);
        ASSERT_TRUE(AllFinite(*bot.ragdoll));
    }
    EXPECT_EQ(jointsHeld(), 0);
    EXPECT_LT(gap.mean(), 0.03f);
    EXPECT_LT(gap.worst, 0.1f);
    bot.ragdoll->pinWeight = engine::ActiveRagdoll::kRestingPin - 0.1f;
    world.Advance(2, 1.0f / 60);  // one physics step at least
    EXPECT_EQ(jointsHeld(), static_cast<int>(bot.ragdoll->muscles().size()) - 1) << "all but the root's";
}

TEST_P(RagdollInBothWorlds, AtZeroWeightsItFallsLimpAndComesToRest) {
    Bot bot = MakeBot(world, "Bot", {0, 0, 0});
    world.Frame(1.0f / 60);
    bot.ragdoll->muscleWeight = 0;
    bot.ragdoll->pinWeight = 0;
    const float startHeight = bot.ragdoll->rootBody()->position().y;
    // On Bullet's own pieces the limbs settle about a second later (their joints give a little more).
    const bool ours = engine::PhysicsPieces::Default() == engine::PhysicsPieces::Ours();
    world.Advance(ours ? 300 : 360, 1.0f / 60);
    const engine::Rigidbody& pelvis = *bot.ragdoll->rootBody();
    EXPECT_LT(pelvis.position().y, startHeight - 0.4f) << "it should have collapsed";
    for (const engine::Muscle& m : bot.ragdoll->muscles()) {
        EXPECT_GT(m.rigidbody->position().y, -0.05f) << m.name << " sank into the ground";
        EXPECT_LT(m.rigidbody->velocity().Length(), 0.1f) << m.name << " still moving";
    }
    // The model is drawn where the ragdoll lies.
    EXPECT_LT(engine::Distance(bot.rig->WorldBoundsCenter(), pelvis.position()), 0.8f);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The hips bone's local x in the late step, after animation and before rendering.
struct LateHips : engine::Behaviour<LateHips> {
    const engine::Transform* hips = nullptr;
    float x = 1e9f;
    void LateUpdate() override { x = hips->localPosition().x; }
};

// Records, while rendering, where the model's hips bone is drawn and where the pelvis body is shown, and
// how the chest bone and body are turned. It reads the bones as any reader does, so that a world posing
// on demand brings them up to date.
struct DrawProbe final : engine::Subsystem {
    const engine::HumanoidRig* rig = nullptr;
    const engine::Transform* hips = nullptr;
    const engine::Transform* pelvis = nullptr;
    const engine::Transform* chest = nullptr;
    const engine::Transform* chestBody = nullptr;
    Vec3 drawnHips, shownPelvis;
    engine::Quat drawnChest, shownChest;
    void Render() override {
        rig->EnsurePosed();
        drawnHips = hips->position();
        shownPelvis = pelvis->position();
        drawnChest = chest->rotation();
        shownChest = chestBody->rotation();
    }
    // 1 when the chest is drawn turned as its body is.
    float ChestAlignment() const {
        return std::abs(drawnChest.x * shownChest.x + drawnChest.y * shownChest.y +
                        drawnChest.z * shownChest.z + drawnChest.w * shownChest.w);
    }
};

TEST_P(RagdollInBothWorlds, TheModelIsDrawnWhereTheRagdollIsAndAnimatedInBetween) {
    Bot bot = MakeBot(world, "Bot", {0, 0, 0});
    auto& late = bot.root->AddComponent<LateHips>();
    late.hips = bot.rig->bone("Hips");
    DrawProbe probe;
    probe.rig = bot.rig;
    probe.hips = bot.rig->bone("Hips");
    probe.pelvis = &bot.ragdoll->rootBody()->transform();
    probe.chest = bot.rig->bone("Chest");
    for (const engine::Muscle& m : bot.ragdoll->muscles())
        if (m.name == "Chest") probe.chestBody = &m.rigidbody->transform();
    ASSERT_NE(probe.chestBody, nullptr);
    world.AddSubsystem(probe);  // after the animation system, as the renderer is
    world.Frame(1.0f / 60);
    bot.ragdoll->muscleWeight = 0;
    bot.ragdoll->pinWeight = 0;
    bot.ragdoll->rootBody()->AddForce({4, 3, 0}, engine::ForceMode::VelocityChange);
    for (int i = 0; i < 40; ++i) {
        world.Frame(1.0f / 60);
        EXPECT_LT(engine::Distance(probe.drawnHips, probe.shownPelvis), 1e-3f) << "frame " << i;
    }
    EXPECT_GT(probe.drawnHips.x, 0.3f);  // the model flew along with the ragdoll
    // After the animation step the bones hold the animated pose, which the next targets come from.
    EXPECT_NEAR(late.x, bot.rig->restPosition(0).x, 1e-4f);
    // Turning the whole bot turns the ragdoll with it, and the model is drawn turned the same.
    for (int i = 1; i <= 5; ++i) {
        bot.root->transform().SetRotation(engine::Quat::Euler(0, 20.0f * static_cast<float>(i), 0));
        world.Frame(1.0f / 60);
        EXPECT_GT(probe.ChestAlignment(), 1 - 1e-5f) << "turn " << i;
    }
    world.RemoveSubsystem(probe);
}

TEST_F(RagdollTest, WeightsAreClampedToTheUnitRange) {
    Bot bot = MakeBot(world, "Bot", {0, 0, 0});
    bot.ragdoll->muscleWeight = 1.3f;
    bot.ragdoll->pinWeight = -0.2f;
    EXPECT_EQ(static_cast<float>(bot.ragdoll->muscleWeight), 1.0f);
    EXPECT_EQ(static_cast<float>(bot.ragdoll->pinWeight), 0.0f);
}

TEST_F(RagdollTest, MusclesOfTwoRigsPairUpInTheSameOrder) {
    Bot a = MakeBot(world, "A", {0, 0, 0});
    Bot b = MakeBot(world, "B", {3, 0, 0});
    const auto& ma = a.ragdoll->muscles();
    const auto& mb = b.ragdoll->muscles();
    ASSERT_EQ(ma.size(), 11u);
    ASSERT_EQ(ma.size(), mb.size());
    const char* order[] = {"Hips",         "Chest",         "Head",          "LeftUpperArm",
                           "LeftLowerArm", "RightUpperArm", "RightLowerArm", "LeftUpperLeg",
                           "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};
    for (size_t i = 0; i < ma.size(); ++i) {
        EXPECT_EQ(ma[i].name, order[i]);
        EXPECT_EQ(ma[i].name, mb[i].name);
        EXPECT_NE(ma[i].rigidbody.Get(), mb[i].rigidbody.Get());
        EXPECT_EQ(ma[i].parent, mb[i].parent);
        EXPECT_EQ(bool(ma[i].joint), i > 0);
        if (i > 0) {
            EXPECT_EQ(ma[i].joint->body().Get(), ma[i].rigidbody.Get());
        }
    }
    // Masses copied muscle by muscle, as a skin takes another's.
    for (size_t i = 0; i < ma.size(); ++i) mb[i].rigidbody->SetMass(ma[i].rigidbody->mass() * 2);
    EXPECT_FLOAT_EQ(mb[2].rigidbody->mass(), ma[2].rigidbody->mass() * 2);

    // A template copy's muscles are its own.
    a.root->SetActive(false);
    engine::GameObject& copy = world.Instantiate(*a.root);
    copy.SetActive(true);
    const auto& mc = copy.GetComponentInChildren<engine::ActiveRagdoll>()->muscles();
    ASSERT_EQ(mc.size(), ma.size());
    for (size_t i = 0; i < mc.size(); ++i) {
        EXPECT_TRUE(mc[i].rigidbody->transform().IsChildOf(copy.transform()));
        EXPECT_TRUE(mc[i].target->IsChildOf(copy.transform()));
    }
}

TEST_F(RagdollTest, LongRunWithKicksNeverGoesNonFinite) {
    std::vector<Bot> bots;
    for (int i = 0; i < 4; ++i) bots.push_back(MakeBot(world, "Bot" + std::to_string(i), {2.0f * i, 0, 0}));
    for (Bot& b : bots) {
        b.animator->SetTrigger("IsRun");
        b.animator->SetInteger("RunType", 1 + static_cast<int>(&b - bots.data()));
    }
    engine::Random::Seed(7);
    // Every 1.5 s one bot is kicked as the game kicks: limp, a velocity change of 50 across and 120 up on
    // its chest; two seconds later it gets up where it lies, its weights blending back up past 1.
    struct Kicked {
        int bot;
        float at;
    };
    std::vector<Kicked> kicked;
    const int frames = 60 * 40;
    for (int frame = 0; frame < frames; ++frame) {
        const float t = static_cast<float>(frame) / 60;
        if (frame % 90 == 45) {
            const int k = engine::Random::Range(0, 4);
            Bot& b = bots[static_cast<size_t>(k)];
            b.ragdoll->muscleWeight = 0;
            b.ragdoll->pinWeight = 0;
            const Vec3 dir =
                Vec3{engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f)}.Normalized();
            b.ragdoll->muscles()[1].rigidbody->AddForce(dir * 50 + Vec3::Up() * 120,
                                                        engine::ForceMode::VelocityChange);
            kicked.push_back({k, t});
        }
        for (auto it = kicked.begin(); it != kicked.end();) {
            Bot& b = bots[static_cast<size_t>(it->bot)];
            const float since = t - it->at;
            if (since >= 2.0f && since < 2.0f + 1.0f / 60) {
                const Vec3 p = b.ragdoll->rootBody()->position();
                b.body->SetPosition({p.x, std::max(p.y - 0.9f, 0.0f), p.z});
            }
            if (since >= 2.0f) {
                const float w = std::min((since - 2.0f) / 0.8f, 1.0f) * 1.3f;
                b.ragdoll->muscleWeight = w;
                b.ragdoll->pinWeight = w;
            }
            it = since > 3.0f ? kicked.erase(it) : it + 1;
        }
        world.Frame(1.0f / 60);
        for (const Bot& b : bots) ASSERT_TRUE(AllFinite(*b.ragdoll)) << "frame " << frame;
    }
    // Standing and following again, with every joint holding its parts together.
    world.Advance(240, 1.0f / 60);
    for (const Bot& b : bots) {
        for (const engine::Muscle& m : b.ragdoll->muscles()) {
            if (m.parent < 0) continue;
            const engine::Muscle& parent = b.ragdoll->muscles()[static_cast<size_t>(m.parent)];
            const Vec3 anchorOnParent = parent.rigidbody->transform().TransformPoint(
                parent.target->InverseTransformPoint(m.target->position()));
            EXPECT_LT(engine::Distance(anchorOnParent, m.rigidbody->position()), 0.1f) << m.name;
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
