// The shared generator: draws stay inside their bounds, cover them evenly, repeat for a seed, and a
// scripted source hands out exactly the scripted integers.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace {

// Checks the shared generator by its bounds, its spread and its repeatability. The fixture sets
// one fixed seed before each test, so a run draws the same numbers every time, and reseeds from
// the clock afterwards so the fixed sequence does not carry over. Tests that compare sequences
// seed again themselves. The last test swaps the source behind the same static calls for a
// scripted list and has to put the previous one back.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(20240611); }
    void TearDown() override { engine::Random::SeedFromClock(); }
};

TEST_F(RandomTest, IntegerDrawsStayInHalfOpenRange) {
    const std::vector<std::pair<int, int>> bounds = {
        {0, 1},
        {0, 2},
        {0, 3},
        {1, 4},
        {-5, 5},
        {-10, -7},
        {0, 100},
        {INT_MAX - 3, INT_MAX},
        {INT_MIN, INT_MIN + 2},
        {INT_MIN, INT_MAX},
        {0, INT_MAX},
    };
    for (const auto& [a, b] : bounds) {
        SCOPED_TRACE("[" + std::to_string(a) + ", " + std::to_string(b) + ")");
        // Each starts at the opposite extreme, so the first draw replaces both.
        int low = INT_MAX, high = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int v = engine::Random::Range(a, b);
            ASSERT_GE(v, a);
            ASSERT_LT(v, b);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Narrow ranges must reach both ends: an off-by-one that drops b - 1 shows here.
        if (static_cast<int64_t>(b) - a <= 100) {
            // The width is computed in 64 bits because INT_MAX - INT_MIN does not fit in an int.
            // At width 100, a given value is missed by 2000 even draws with a chance of 0.99^2000,
            // about 2 in a billion.
            EXPECT_EQ(low, a);
            EXPECT_EQ(high, b - 1);
        }
    }
}

TEST_F(RandomTest, EmptyOrReversedIntegerRangeGivesLowerBoundWithoutDrawing) {
    const std::vector<std::pair<int, int>> bounds = {{5, 5}, {7, 3}, {0, 0}, {-1, -9}, {INT_MAX, INT_MIN}};
    for (const auto& [a, b] : bounds) {
        engine::Random::Seed(1);
        EXPECT_EQ(engine::Random::Range(a, b), a) << a << ", " << b;
        // The first draw after the degenerate call must equal the first draw of a fresh seed 1.
        // Had the call used up a number, this would be the second one.
        const int afterDegenerate = engine::Random::Range(0, 1000000);
        engine::Random::Seed(1);
        EXPECT_EQ(engine::Random::Range(0, 1000000), afterDegenerate) << "a degenerate range must not draw";
    }
}

TEST_F(RandomTest, SmallRangeIsCoveredEvenly) {
    std::map<int, int> counts;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) ++counts[engine::Random::Range(0, 4)];
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [value, count] : counts) {
        // Each value is expected 10000 times, give or take 1000. The standard deviation is about
        // 87, so only a real bias gets that far.
        EXPECT_NEAR(count, kDraws / 4, kDraws / 40) << "value " << value;
    }
}

TEST_F(RandomTest, FloatDrawsStayInClosedRangeEitherOrder) {
    const std::vector<std::pair<float, float>> bounds = {{0.f, 1.f}, {-2.5f, 2.5f}, {3.f, 1.f}, {4.f, 4.f}};
    for (const auto& [a, b] : bounds) {
        for (int i = 0; i < 2000; ++i) {
            const float v = engine::Random::Range(a, b);
            ASSERT_GE(v, std::min(a, b)) << a << ", " << b;
            ASSERT_LE(v, std::max(a, b)) << a << ", " << b;
        }
    }
    float low = 1, high = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = engine::Random::Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
}

TEST_F(RandomTest, SameSeedRepeatsTheSequence) {
    // Mixes the three kinds of draw, so a kind that kept state across Seed would break the repeat.
    // Integers below 1000 convert to float exactly.
    const auto sequence = [](uint64_t seed) {
        engine::Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(engine::Random::Range(0, 1000)));
            out.push_back(engine::Random::Value());
            out.push_back(engine::Random::Range(-1.f, 1.f));
        }
        return out;
    };
    EXPECT_EQ(sequence(42), sequence(42));
    EXPECT_EQ(sequence(0), sequence(0));
    EXPECT_NE(sequence(42), sequence(43));
}

TEST_F(RandomTest, ScriptedSourceGivesScriptedIntegers) {
    auto previous = engine::Random::SetSource(
        std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{2, 0, 1, 13, 25, -1, 7}));
    // Values inside the range come out as they are. Others wrap by the width: for [10, 20), 25
    // gives 10 + 25 mod 10 = 15, and -1 gives 10 + 9 = 19.
    EXPECT_EQ(engine::Random::Range(0, 3), 2);
    EXPECT_EQ(engine::Random::Range(0, 3), 0);
    EXPECT_EQ(engine::Random::Range(0, 3), 1);
    EXPECT_EQ(engine::Random::Range(10, 20), 13);
    EXPECT_EQ(engine::Random::Range(10, 20), 15) << "out of range: taken as an offset from a";
    EXPECT_EQ(engine::Random::Range(10, 20), 19) << "negative: wraps from the top";
    EXPECT_EQ(engine::Random::Range(0, 10), 7);
    EXPECT_EQ(engine::Random::Range(0, 10), 7) << "the last value repeats";
    engine::Random::SetSource(std::move(previous));
}

}  // namespace
