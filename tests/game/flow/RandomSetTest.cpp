// The weighted picker: the walk in insertion order, removal of rolled items, refused duplicates, the
// small unused operations, and the cryptographic draws' ranges.
#include "game/flow/RandomSet.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/support/ScriptedDraws.h"

namespace {

using testing_support::ScriptedDraws;
using game::RandomSet;

// Collects the warnings logged during its lifetime and keeps the log's echo quiet meanwhile. The
// hook holds a pointer to this object, so the object must stay where it is until the destructor
// has removed the hook.
class WarningCapture {
public:
    WarningCapture() {
        engine::Log::SetEcho(false);
        id_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Warning) warnings.push_back(text);
        });
    }
    ~WarningCapture() {
        engine::Log::RemoveHook(id_);
        engine::Log::SetEcho(true);
    }
    std::vector<std::string> warnings;

private:
    int id_ = 0;
};

// "items 3:80 4:20 | used 5:1 | 100/1": the pool in walk order, the used items, both totals.
std::string Describe(const RandomSet& set) {
    std::string text = "items";
    // Items are printed in the order the set walks them, so a comparison of texts checks the order
    // as well as the content.
    for (const auto& [item, weight] : set.Items())
        text += " " + std::to_string(item) + ":" + std::to_string(weight);
    text += " | used";
    for (const auto& [item, weight] : set.Used())
        text += " " + std::to_string(item) + ":" + std::to_string(weight);
    // The totals are asked from the set instead of being added up here, so a total that no longer
    // matches its weights shows in the text.
    return text + " | " + std::to_string(set.TotalItemWeight()) + "/" + std::to_string(set.TotalUsedWeight());
}

// The weights add up to 100, so a reduced draw of 0 to 79 picks item 3 and one of 80 to 99 picks
// item 4.
RandomSet BandZero() {
    RandomSet set;
    set.Add(3, 80);
    set.Add(4, 20);
    return set;
}

TEST(RandomSetTest, RollWalksItemsInInsertionOrder) {
    // The same weights added in another order pick other items for the same draws.
    struct Case {
        std::vector<std::pair<int, int>> items;
        int draw;
        int expected;
    };
    // The draw is reduced by the total weight, then the walk takes the first item whose running
    // sum exceeds it. With 3:80 first, draw 79 is still item 3 and draw 80 is item 4. With three
    // weights of 1, draw 4 becomes 4 % 3 = 1 and picks the second item, 2.
    const std::vector<Case> cases = {
        {{{3, 80}, {4, 20}}, 79, 3}, {{{3, 80}, {4, 20}}, 80, 4},      {{{4, 20}, {3, 80}}, 19, 4},
        {{{4, 20}, {3, 80}}, 20, 3}, {{{9, 1}, {2, 1}, {7, 1}}, 2, 7}, {{{9, 1}, {2, 1}, {7, 1}}, 4, 2},
    };
    for (const auto& c : cases) {
        RandomSet set;
        for (const auto& [item, weight] : c.items) set.Add(item, weight);
        // The scripted draws replace the generator's own, so the roll below sees exactly this
        // number.
        ScriptedDraws draws{c.draw};
        EXPECT_EQ(set.Roll(false), c.expected) << Describe(set) << ", draw " << c.draw;
    }
}

TEST(RandomSetTest, RollsWithoutReplacementNeverRepeatAndEndAtZero) {
    // Seeded once before the loop: the 200 trials differ from each other, but each run of the test
    // repeats them.
    engine::Random::Seed(7);
    for (int trial = 0; trial < 200; ++trial) {
        RandomSet set;
        set.AddIntRange(1, 5);
        std::set<int> seen;
        // Weighted and unweighted rolls take turns, to show that both remove the item from the
        // same pool. A failed insert into the set means that an item was rolled twice.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(seen.insert(set.Roll(i % 2 == 0)).second);
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(set.Count(), 0);
        // An empty pool gives 0, which cannot be mistaken for an item here because the items are 1
        // to 5.
        EXPECT_EQ(set.Roll(false), 0);
        EXPECT_EQ(set.TotalItemWeight(), 0);
        // The weights are moved over, not lost: five items of weight 1 are now all counted as
        // used.
        EXPECT_EQ(set.TotalUsedWeight(), 5);
    }
    // Puts the generator back on a clock seed, so the fixed seed does not carry over into tests
    // that run later.
    engine::Random::SeedFromClock();
}

TEST(RandomSetTest, ReplacementAndUnweightedRolls) {
    RandomSet set = BandZero();
    set.replacement = true;
    // The first two draws are weighted: 85 lies in 80 to 99, item 4. The last three are unweighted
    // with two items: 0 gives the first, 1 the second, and 3 % 2 = 1 the second again.
    ScriptedDraws draws{85, 85, 0, 1, 3};
    EXPECT_EQ(set.Roll(false), 4);
    EXPECT_EQ(set.Roll(false), 4) << "with replacement the pool keeps the item";
    EXPECT_EQ(Describe(set), "items 3:80 4:20 | used | 100/0");
    // Unweighted: every item counts one, the draw is reduced by the item count.
    EXPECT_EQ(set.Roll(true), 3);
    EXPECT_EQ(set.Roll(true), 4);
    EXPECT_EQ(set.Roll(true), 4);
}

TEST(RandomSetTest, DuplicateAddIsRefusedWithWarning) {
    WarningCapture capture;
    RandomSet set = BandZero();
    // The item is already in the pool with weight 80. The second add must neither replace that
    // weight nor add to it, so the total stays 100.
    set.Add(3, 5);
    EXPECT_EQ(Describe(set), "items 3:80 4:20 | used | 100/0");
    ASSERT_EQ(capture.warnings.size(), 1u);
    EXPECT_NE(capture.warnings[0].find("item 3"), std::string::npos) << capture.warnings[0];
}

// With a total weight of zero there is nothing to reduce the draw by. The roll gives 0 with a
// warning and leaves both items in the pool.
TEST(RandomSetTest, WeightsAddingUpToNothingPickNothingWithoutCrashing) {
    WarningCapture capture;
    RandomSet set;
    set.Add(3, 0);
    set.Add(4, 0);
    ScriptedDraws draws{5};
    EXPECT_EQ(set.Roll(false), 0);
    EXPECT_EQ(Describe(set), "items 3:0 4:0 | used | 0/0");
    EXPECT_EQ(capture.warnings.size(), 1u);
}

// Each case runs a few operations and returns the outcome as text, so one comparison at the end
// covers the returned values, the order and the totals together.
TEST(RandomSetTest, SmallOperations) {
    struct Case {
        std::string name;
        std::function<std::string()> run;
        std::string expected;
    };
    const auto text = [](int v) { return std::to_string(v); };
    const std::vector<Case> cases = {
        {"Use moves the item and its weight",
         [] {
             RandomSet s = BandZero();
             s.Use(3);
             // Item 9 is not in the pool, so this call must change nothing.
             s.Use(9);
             return Describe(s);
         },
         "items 4:20 | used 3:80 | 20/80"},
        {"Clear empties both maps",
         [] {
             RandomSet s = BandZero();
             s.Use(4);
             s.Clear();
             return Describe(s) + " " + std::to_string(s.Count());
         },
         "items | used | 0/0 0"},
        {"Reset puts used items back at the end",
         [] {
             RandomSet s = BandZero();
             s.Add(5, 7);
             s.Use(3);
             s.Use(4);
             // Used items are put back behind what is left, in the order they were used: 5 stayed,
             // then come 3 and 4. The total is 7 + 80 + 20 = 107.
             s.Reset();
             return Describe(s);
         },
         "items 5:7 3:80 4:20 | used | 107/0"},
        {"Replace puts one used item back",
         [] {
             RandomSet s = BandZero();
             s.Use(3);
             s.Use(4);
             s.Replace(3);
             // Item 8 was never used, so nothing is put back for it, while item 4 stays used.
             s.Replace(8);
             return Describe(s);
         },
         "items 3:80 | used 4:20 | 80/20"},
        {"Count and RemainingCount are the pool's size",
         [] {
             RandomSet s = BandZero();
             s.Use(3);
             return std::to_string(s.Count()) + " " + std::to_string(s.RemainingCount());
         },
         "1 1"},
        {"AddIntRange adds each integer with weight 1",
         [] {
             RandomSet s;
             s.AddIntRange(-1, 2);
             // Both ends of a range belong to it, so -1 to 2 adds four items. A range whose end
             // lies before its start adds none.
             s.AddIntRange(5, 4);
             return Describe(s);
         },
         "items -1:1 0:1 1:1 2:1 | used | 4/0"},
        {"Stream resets, then draws until the count",
         [] {
             RandomSet s;
             s.AddIntRange(1, 4);
             s.Use(2);
             // The reset inside Stream puts item 2 back last, giving 1 3 4 2. Each draw of 0 then
             // takes the front item, so 1, 3 and 4 come out and 2 is left.
             ScriptedDraws draws{0, 0, 0};
             std::string out;
             for (int v : s.Stream(3)) out += std::to_string(v) + " ";
             return out + "| " + Describe(s);
         },
         "1 3 4 | items 2:1 | used 1:1 3:1 4:1 | 1/3"},
        {"Stream stops when the pool is empty",
         [] {
             RandomSet s = BandZero();
             // Asking for 10 out of a pool of two ends after two.
             const size_t all = s.Stream(10).size();
             return std::to_string(all) + " " + std::to_string(s.Stream(0).size());
         },
         "2 0"},
        {"SafeRemainder",
         [&] {
             // The sign follows the left operand, as with the % operator. The last two calls cover
             // operands for which plain % is undefined in C++: a divisor of zero, and INT_MIN with
             // -1, whose quotient does not fit an int. Both give 0.
             return text(RandomSet::SafeRemainder(17, 5)) + " " + text(RandomSet::SafeRemainder(-17, 5)) +
                    " " + text(RandomSet::SafeRemainder(17, 0)) + " " +
                    text(RandomSet::SafeRemainder(INT_MIN, -1));
         },
         "2 -2 0 0"},
        {"SingleInRange includes both ends",
         [&] {
             // The span is 15 - 10 + 1 = 6 values and the draw is reduced by it: 5 gives 15, 6
             // wraps to 10, and 2147483645 % 6 = 5 gives 15 again.
             ScriptedDraws draws{0, 5, 6, 2147483645};
             std::string out;
             for (int i = 0; i < 4; ++i) out += text(RandomSet::SingleInRange(10, 15)) + " ";
             return out;
         },
         "10 15 10 15 "},
        {"SingleInRange with an empty span gives lowest",
         [&] {
             // From 10 to 9 the span is 9 - 10 + 1 = 0, which cannot reduce a draw, so the lower
             // bound comes back.
             ScriptedDraws draws{7};
             return text(RandomSet::SingleInRange(10, 9));
         },
         "10"},
        {"SingleInRange of an array uses its first and last values",
         [&] {
             // The float ends are rounded, 1.6 to 2 and 4.4 to 4, so the span is 3 and draw 3
             // wraps to the lowest value, 2. The 99 in the middle plays no part. For the integers
             // the span is 11 and draw 3 gives -2 + 3 = 1.
             ScriptedDraws draws{3, 3};
             const std::vector<float> floats{1.6f, 99.f, 4.4f};
             const std::vector<int> ints{-2, 8};
             // Drawn in a statement of its own: C++ does not fix which operand of + is evaluated
             // first, and the scripted draws must be used in this order.
             const int first = RandomSet::SingleInRange(std::span<const float>(floats));
             return text(first) + " " + text(RandomSet::SingleInRange(std::span<const int>(ints)));
         },
         "2 1"},
        {"GetSimpleRandomRange takes either order",
         [&] {
             ScriptedDraws draws{1, 2};
             const int first = RandomSet::GetSimpleRandomRange(1, 4);
             return text(first) + " " + text(RandomSet::GetSimpleRandomRange(4, 1));
         },
         "1 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;

    const std::vector<int> none;
    EXPECT_THROW(RandomSet::SingleInRange(std::span<const int>(none)), engine::OutOfRangeError);
    // The first value, 1e12, does not fit an int and is refused with an exception instead of being
    // converted.
    const std::vector<double> huge{1e12, 2.0};
    EXPECT_THROW(RandomSet::SingleInRange(std::span<const double>(huge)), engine::OutOfRangeError);
}

// These draws cannot be scripted, so the test checks ranges over many repeats. The flag says
// whether the maximum itself may come up: 0 to 10 when true, 0 to 2 for a maximum of 3 when false.
TEST(RandomSetTest, CryptographicDrawsStayInTheirRanges) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int bounded = RandomSet::GetRandowInt32WithMax(10, true);
        ASSERT_GE(bounded, 0);
        ASSERT_LE(bounded, 10);
        seen.insert(bounded);
        const int percent = RandomSet::GetRandomPercent();
        ASSERT_GE(percent, 0);
        ASSERT_LT(percent, 100);
        const int excluded = RandomSet::GetRandowInt32WithMax(3, false);
        ASSERT_GE(excluded, 0);
        ASSERT_LT(excluded, 3);
        // The widest request: INT_MAX included means 2^31 possible values, one more than an int
        // can count. A size computed in int would overflow, which could show as a negative result.
        const int wide = RandomSet::GetRandowInt32WithMax(INT_MAX, true);
        ASSERT_GE(wide, 0);
    }
    EXPECT_EQ(seen.size(), 11u) << "every value of 0..10 turns up in 2000 draws";
    // With the maximum 0 excluded no value is left, and a negative maximum has none either; both
    // give 0.
    EXPECT_EQ(RandomSet::GetRandowInt32WithMax(0, false), 0);
    EXPECT_EQ(RandomSet::GetRandowInt32WithMax(-1, true), 0);
    std::set<int32_t> raw;
    for (int i = 0; i < 100; ++i) raw.insert(RandomSet::GetRandowInt32());
    // Two equal values among 100 draws of 32 bits are very unlikely, so a limit of 95 leaves ample
    // room while still catching a generator that repeats itself.
    EXPECT_GT(raw.size(), 95u);
}

}  // namespace
