// The one shared pseudo-random generator of the game: integers in [a, b), floats in [0, 1] and [a, b].
// Seeded from the clock unless Seed() is called. Tests may swap the source to script exact draws.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t NextU32() = 0;  // uniform over all 32-bit values
};

class Random {
public:
    static void Seed(uint64_t seed);
    static void SeedFromClock();

    // Uniform integer in [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // Uniform float in [a, b] (either order).
    static float Range(float a, float b);
    // Uniform float in [0, 1].
    static float Value();

    // Replaces the source (a scripted one in tests) and returns the previous one.
    static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
};

// Scripted draws for tests: Range(a, b) returns the scripted integers (taken as offsets from a when they
// fall outside [a, b)), in order, repeating the last one.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::initializer_list<int> values);
    uint32_t NextU32() override;
    // Range() asks a scripted source for the integer itself rather than raw bits.
    int NextScripted();

private:
    std::unique_ptr<int[]> values_;
    size_t count_ = 0, next_ = 0;
};

}  // namespace engine
