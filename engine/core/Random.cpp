/*
 * Keeps one shared random source, created on first use with a clock seed, and turns its raw 32-bit
 * draws into bounded integers and floats. Integer ranges take a scripted source's integers
 * directly, while floats go through NextU32 for either kind of source.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <random>

namespace engine {
namespace {

class MersenneSource : public RandomSource {
public:
    explicit MersenneSource(uint64_t seed) : engine_(seed) {}
    uint32_t NextU32() override { return static_cast<uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::unique_ptr<RandomSource>& Source() {
    static std::unique_ptr<RandomSource> source = std::make_unique<MersenneSource>(ClockSeed());
    return source;
}

}  // namespace

void Random::Seed(uint64_t seed) { Source() = std::make_unique<MersenneSource>(seed); }
void Random::SeedFromClock() { Seed(ClockSeed()); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    if (auto* scripted = dynamic_cast<ScriptedRandom*>(Source().get())) {
        const int v = scripted->NextScripted();
        // The added span makes a negative remainder positive: for Range(10, 13) a scripted 4 gives
        // 11 and a scripted -1 gives 12.
        return (v >= a && v < b) ? v : a + ((v % (b - a)) + (b - a)) % (b - a);
    }
    // Widened before subtracting, since b - a can exceed an int, as from -2000000000 to
    // 2000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the draw exactly uniform.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    // For a span of 3 the limit is 4294967295, so just that one value is redrawn.
    do r = Source()->NextU32();
    while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

// 24 bits fit a float exactly, so the largest draw divides to exactly 1.
float Random::Value() { return static_cast<float>(Source()->NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

std::unique_ptr<RandomSource> Random::SetSource(std::unique_ptr<RandomSource> source) {
    std::swap(Source(), source);
    return source;
}

ScriptedRandom::ScriptedRandom(std::initializer_list<int> values)
    : values_(new int[values.size() ? values.size() : 1]{}), count_(values.size()) {
    size_t i = 0;
    for (int v : values) values_[i++] = v;
}

int ScriptedRandom::NextScripted() {
    if (count_ == 0) return 0;
    const int v = values_[next_ < count_ ? next_ : count_ - 1];
    if (next_ < count_) ++next_;
    return v;
}

uint32_t ScriptedRandom::NextU32() { return static_cast<uint32_t>(NextScripted()); }

}  // namespace engine
