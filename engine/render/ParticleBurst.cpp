/*
 * Runs a particle effect from Play() to the last particle's death. Play() resets the clocks and
 * reseeds the generator; Simulate() then throws each burst when it falls due and moves, ages and
 * removes the particles. Two clocks run side by side: simulated time decides when bursts are
 * thrown, while game time alone answers isPlaying().
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LiveList.h"

namespace engine {
namespace {
// Shared by all effects and advanced by every Play(), so effects started together throw different
// patterns.
uint32_t nextSeed = 0x2545f491u;
}

ParticleBurst::ParticleBurst(const ParticleBurst& other)
    : Behaviour<ParticleBurst>(other),
      shape(other.shape),
      count(other.count),
      colors(other.colors),
      speedMin(other.speedMin),
      speedMax(other.speedMax),
      spreadAngle(other.spreadAngle),
      gravity(other.gravity),
      drag(other.drag),
      sizeMin(other.sizeMin),
      sizeMax(other.sizeMax),
      endSizeFactor(other.endSizeFactor),
      lifetimeMin(other.lifetimeMin),
      lifetimeMax(other.lifetimeMax),
      maxSpin(other.maxSpin),
      bursts(other.bursts),
      burstInterval(other.burstInterval),
      playOnEnable(other.playOnEnable) {}

void ParticleBurst::Play() {
    particles_.clear();
    playStartedAt_ = Time::timeAsDouble();
    sinceStart_ = 0;
    burstsThrown_ = 0;
    rng_ = (nextSeed += 0x6d2b79f5u);
}

void ParticleBurst::Stop() {
    particles_.clear();
    playStartedAt_ = -1;
    burstsThrown_ = bursts;
}

// Three bursts 0.25 apart with lifetimes up to 0.8 last 2 * 0.25 + 0.8 = 1.3 seconds.
float ParticleBurst::Duration() const {
    return static_cast<float>(std::max(bursts - 1, 0)) * burstInterval + std::max(lifetimeMin, lifetimeMax);
}

bool ParticleBurst::isPlaying() const {
    if (playStartedAt_ < 0) return false;
    return Time::timeAsDouble() - playStartedAt_ < Duration();
}

float ParticleBurst::Uniform(float a, float b) {
    // xorshift32: cheap and private to this effect.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the fraction runs from 0 up to but not including 1.
    return a + (b - a) * static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// An even spread of cosines gives an even spread over the sphere's surface; even angles would
// crowd the axis. At 180 degrees the cosine runs from -1 to 1, the whole sphere.
void ParticleBurst::Throw() {
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    const float maxAngle = std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad;
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap of the cone.
        const float cosTheta = Uniform(std::cos(maxAngle), 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Uniform(0.0f, 2.0f * kPi);
        const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * Uniform(speedMin, speedMax);
        p.color = colors.empty()
                      ? Color::White()
                      : colors[std::min(colors.size() - 1, static_cast<size_t>(Uniform(0, colors.size())))];
        p.size = Uniform(sizeMin, sizeMax);
        p.lifetime = std::max(0.05f, Uniform(lifetimeMin, lifetimeMax));
        p.angle = Uniform(0.0f, 360.0f);
        p.spin = Uniform(-maxSpin, maxSpin);
        particles_.push_back(p);
    }
    ++burstsThrown_;
}

void ParticleBurst::Simulate(float dt) {
    if (playStartedAt_ >= 0) {
        sinceStart_ += dt;
        while (burstsThrown_ < bursts && sinceStart_ >= static_cast<float>(burstsThrown_) * burstInterval)
            Throw();
    }
    // Exponential decay makes the drag independent of how time is cut into steps.
    const float slow = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= slow;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleBurst::OnEnable() {
    LiveList<ParticleBurst>::Add(this);
    if (playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
    LiveList<ParticleBurst>::Remove(this);
    Stop();
}

}  // namespace engine
