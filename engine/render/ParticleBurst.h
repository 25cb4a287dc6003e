// A short burst of coloured particles (stars, confetti squares or soft dots) thrown from the object's
// position in a cone around its forward axis, pulled by gravity and slowed by drag, shrinking and fading
// out: the kick and level-complete effects. Play() starts it (and enabling does, when playOnEnable is
// set); several bursts may follow one another. Particles live in the world, so moving the object after
// a burst does not drag them along.
// The renderer advances the particles; headless nothing is simulated, but isPlaying() still answers
// from game time. The effect's randomness is its own: it never draws from the game's shared generator.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Particle {
    Vec3 position, velocity;
    Color color;
    float size = 0;
    float age = 0, lifetime = 1;
    float angle = 0, spin = 0;
};

class ParticleBurst : public Behaviour<ParticleBurst> {
public:
    enum class Shape { Star = 0, Confetti = 1, Dot = 2 };

    ParticleBurst() = default;
    // Copies the settings; a copy starts with no particles.
    ParticleBurst(const ParticleBurst& other);

    Shape shape = Shape::Star;
    int count = 18;
    // Each particle takes one of these at random.
    std::vector<Color> colors{
        {1.0f, 0.80f, 0.18f}, {1.0f, 0.55f, 0.20f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.42f, 0.55f}};
    float speedMin = 2.5f, speedMax = 5.5f;
    // Half-angle of the cone around the object's forward axis, degrees; 180 throws in every direction.
    float spreadAngle = 70.0f;
    float gravity = 9.0f;  // units per second squared, downward
    float drag = 1.5f;     // per second
    float sizeMin = 0.30f, sizeMax = 0.55f;
    float endSizeFactor = 0.3f;  // size at the end of life relative to the start
    float lifetimeMin = 0.45f, lifetimeMax = 0.8f;
    float maxSpin = 360.0f;  // degrees per second
    int bursts = 1;
    float burstInterval = 0.25f;
    bool playOnEnable = true;

    void Play();
    void Stop();  // clears the particles and any bursts still to come
    bool isPlaying() const;
    // Longest time from Play() until the last particle is gone.
    float Duration() const;

    // Advances the effect by dt game seconds: throws due bursts, moves, ages and removes particles.
    void Simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Throw();
    float Uniform(float a, float b);

    std::vector<Particle> particles_;
    double playStartedAt_ = -1;  // game time of the last Play(), or -1
    float sinceStart_ = 0;       // simulated time since Play()
    int burstsThrown_ = 0;
    uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace engine
