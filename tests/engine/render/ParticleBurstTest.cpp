// Particle bursts: what Play() throws and when, gravity and fading out, copies of templates, and the
// rule that effects never touch the game's shared random generator.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleBurst.h"

namespace engine {
namespace {

// These tests drive particle bursts by hand: the fixture makes one effect at {1, 2, 3} pointing
// up, the tests start it by enabling it or calling Play, and Simulate then moves time on and
// creates, moves and removes the particles. Whether an effect counts as playing also follows the
// world's clock, which one test advances without simulating at all.
class ParticleBurstTest : public ::testing::Test {
protected:
    // Made inside a load batch, as content is, so the settings are in place before it is enabled.
    ParticleBurst& AddBurst(bool playOnEnable) {
        world_.BeginLoad();
        GameObject& go = world_.CreateObject("Burst");
        go.transform().SetPosition({1, 2, 3});
        go.transform().SetRotation(Quat::Euler(-90, 0, 0));  // forward points up
        ParticleBurst& b = go.AddComponent<ParticleBurst>();
        b.playOnEnable = playOnEnable;
        world_.EndLoad();
        return b;
    }
    World world_;
};

TEST_F(ParticleBurstTest, ThrowsItsBurstsOnScheduleInItsConeAndTheyFallAndDie) {
    ParticleBurst& burst = AddBurst(false);
    burst.count = 10;
    burst.bursts = 3;
    burst.burstInterval = 0.2f;
    burst.spreadAngle = 30;
    burst.drag = 0;
    burst.Simulate(0.1f);
    EXPECT_TRUE(burst.particles().empty()) << "nothing before Play";
    burst.Play();
    struct Step {
        float dt;
        size_t alive;
    };
    // Bursts at 0, 0.2 and 0.4 s after Play.
    for (const Step s : {Step{0.0f, 10}, Step{0.1f, 10}, Step{0.1f, 20}, Step{0.2f, 30}}) {
        // The steps add up to 0, 0.1, 0.2 and 0.4 s. No burst falls between the first two, so the
        // count stays at 10 before it grows to 20 and 30.
        burst.Simulate(s.dt);
        EXPECT_EQ(burst.particles().size(), s.alive);
    }
    for (const Particle& p : burst.particles()) {
        const Vec3 d = (p.position - Vec3{1, 2, 3}).Normalized();
        // Only particles just thrown are held to the cone, as gravity bends the paths of older
        // ones. The limit of 35 degrees leaves 5 of slack over the spread angle.
        if (p.age < 0.05f) {
            EXPECT_GT(d.y, std::cos(35 * kDeg2Rad)) << "thrown within the cone around forward";
        }
        EXPECT_LT(p.velocity.y, burst.speedMax) << "gravity pulls";
    }
    // At most 100 steps, or 5 s, so a particle that never dies fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 100 && !burst.particles().empty(); ++i) burst.Simulate(0.05f);
    EXPECT_TRUE(burst.particles().empty());
}

TEST_F(ParticleBurstTest, PlaysWhenEnabledAndStopsWhenDisabled) {
    ParticleBurst& burst = AddBurst(true);
    EXPECT_TRUE(burst.isPlaying());
    burst.Simulate(0.01f);
    EXPECT_EQ(burst.particles().size(), static_cast<size_t>(burst.count));
    burst.gameObject().SetActive(false);
    EXPECT_TRUE(burst.particles().empty());
    EXPECT_FALSE(burst.isPlaying());

    ParticleBurst& idle = AddBurst(false);
    EXPECT_FALSE(idle.isPlaying()) << "a scene effect waits for Play";
}

TEST_F(ParticleBurstTest, IsPlayingFollowsGameTimeHeadless) {
    ParticleBurst& burst = AddBurst(false);
    burst.Play();
    // Stops about two frames short of the end at 60 frames a second; the four frames after the
    // check carry it past the end.
    world_.Advance(static_cast<int>(burst.Duration() * 60) - 2);
    EXPECT_TRUE(burst.isPlaying());
    world_.Advance(4);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(burst.particles().empty()) << "headless nothing is simulated";
}

TEST_F(ParticleBurstTest, ACopyOfATemplateHasTheSettingsButNoParticles) {
    ParticleBurst& original = AddBurst(false);
    original.count = 7;
    original.colors = {{0, 1, 0}};
    original.Play();
    original.Simulate(0.01f);
    // Without live particles in the original, an empty copy would prove nothing.
    ASSERT_FALSE(original.particles().empty());
    original.gameObject().SetActive(false);
    GameObject& copy = world_.Instantiate(original.gameObject());
    const Ref<ParticleBurst> c = copy.GetComponent<ParticleBurst>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->colors.size(), 1u);
    EXPECT_TRUE(c->particles().empty());
}

TEST_F(ParticleBurstTest, NeverDrawsFromTheSharedRandomGenerator) {
    Random::Seed(1234);
    // The first value drawn after this seed. The same seed is set again, so any draw made by the
    // effect in between would shift the sequence and change the value read at the end.
    const float expected = Random::Value();
    Random::Seed(1234);
    ParticleBurst& burst = AddBurst(true);
    burst.Simulate(0.1f);
    burst.Play();
    burst.Simulate(0.1f);
    EXPECT_EQ(Random::Value(), expected);
}

}  // namespace
}  // namespace engine
