// Collection helpers: the exact draws and orders of Random, UpSet and the exchange sorts, and a table of
// the small operations.
#include "game/infra/ArrayHelper.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/support/ScriptedDraws.h"

namespace {

using game::ArrayHelper;
using Names = std::vector<std::string>;

using testing_support::ScriptedDraws;

// Counts the generator's draws; every draw gives the lowest value of its range.
class CountedDraws {
public:
    // SetSource hands back the source it replaces, which is kept here for the destructor. The new
    // source writes its count through a pointer into this object.
    CountedDraws() : previous_(engine::Random::SetSource(std::make_unique<Counter>(&count_))) {}
    // Puts the earlier source back, so the generator does not go on using a counter whose target
    // is gone.
    ~CountedDraws() { engine::Random::SetSource(std::move(previous_)); }
    int Count() const { return count_; }

private:
    // The generator owns this source, so the count cannot live inside it and still be read easily
    // by the test. It is kept in the outer object instead.
    struct Counter : engine::RandomSource {
        explicit Counter(int* count) : count(count) {}
        uint32_t NextU32() override {
            ++*count;
            return 0;
        }
        int* count;
    };
    // Declared before previous_, because members are initialised in this order and the source is
    // installed while previous_ is being set up.
    int count_ = 0;
    std::unique_ptr<engine::RandomSource> previous_;
};

// UpSet goes through the positions from the front and exchanges each with a drawn one. Both forms,
// for arrays and for lists, must use the draws in the same way.
TEST(ArrayHelperTest, UpSetExchangesEachPositionWithOneDraw) {
    Names array{"a", "b", "c"};
    {
        // The inner block ends the scripted draws right after the call, so the next part begins
        // with its own script.
        ScriptedDraws draws{2, 0, 1};
        ArrayHelper::UpSet(std::span<std::string>(array));
    }
    EXPECT_EQ(array, (Names{"b", "a", "c"})) << "0<->2 gives c b a, 1<->0 gives b c a, 2<->1 gives b a c";
    Names list{"a", "b", "c"};
    {
        ScriptedDraws draws{2, 0, 1};
        ArrayHelper::UpSet(list);
    }
    EXPECT_EQ(list, (Names{"b", "a", "c"}));
    // A draw equal to the position leaves it where it is.
    Names still{"a", "b", "c", "d"};
    {
        // Positions 0, 1 and 2 draw themselves and nothing moves. Position 3 draws 0, which
        // exchanges a and d.
        ScriptedDraws draws{0, 1, 2, 0};
        ArrayHelper::UpSet(still);
    }
    EXPECT_EQ(still, (Names{"d", "b", "c", "a"}));
}

TEST(ArrayHelperTest, UpSetDrawsOncePerPositionAndListsBelowTwoNotAtAll) {
    struct Case {
        size_t size;
        bool asList;
        int draws;
    };
    // The two forms differ only for a single element: the array form still takes one draw, the
    // list form returns at once. The number of draws matters because each one moves the generator
    // on for whatever is drawn next.
    const std::vector<Case> cases = {{0, true, 0},  {1, true, 0},  {2, true, 2},  {5, true, 5},
                                     {0, false, 0}, {1, false, 1}, {2, false, 2}, {7, false, 7}};
    for (const auto& c : cases) {
        std::vector<int> values(c.size, 9);
        // Made anew for each case, so the count starts at zero.
        CountedDraws counted;
        if (c.asList)
            ArrayHelper::UpSet(values);
        else
            ArrayHelper::UpSet(std::span<int>(values));
        EXPECT_EQ(counted.Count(), c.draws) << c.size << (c.asList ? " as list" : " as array");
        EXPECT_EQ(values, std::vector<int>(c.size, 9));
    }
}

// The sort compares each position with all later ones and exchanges at once when the earlier key
// is greater. Equal keys can therefore change places: for 2 2 1, a is exchanged with c and ends up
// behind b.
TEST(ArrayHelperTest, AscendOrderByIsTheUnstableExchangeSort) {
    struct Case {
        std::vector<float> keys;
        Names expected;
    };
    // NaN sorts below every number here and counts as equal to itself. For 1 NaN 0 the steps are:
    // a and b change places, then a and c, giving b c a.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {{2, 2, 1}, {"c", "b", "a"}},
        {{5, 3, 3}, {"b", "c", "a"}},
        {{1, 2, 3}, {"a", "b", "c"}},
        {{3, 2, 1}, {"c", "b", "a"}},
        {{1, nan, 0}, {"b", "c", "a"}},
        {{nan, -1e30f, nan}, {"a", "c", "b"}},
        {{0.5f, -0.0f, 0.0f, -2}, {"d", "c", "b", "a"}},
    };
    for (const auto& c : cases) {
        Names list;
        std::unordered_map<std::string, float> keyOf;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // Elements are named by their starting position, a for the first key, b for the
            // second, so the expected order shows where each one went.
            list.push_back(std::string(1, char('a' + i)));
            keyOf[list.back()] = c.keys[i];
        }
        int calls = 0;
        ArrayHelper::AscendOrderBy(list, [&](const std::string& name) {
            ++calls;
            return keyOf.at(name);
        });
        EXPECT_EQ(list, c.expected) << c.expected.front();
        const int n = static_cast<int>(c.keys.size());
        // There are n(n - 1) / 2 comparisons with two key calls each: 6 calls for three elements,
        // 12 for four. A key function with side effects or a high cost would feel this.
        EXPECT_EQ(calls, n * (n - 1)) << "keys are computed afresh, twice per comparison";
    }
}

TEST(ArrayHelperTest, OtherOrderingsUseNaturalKeyOrder) {
    // Integer keys above 2^24 stay exact in the natural-order forms.
    Names array{"x", "yyy", "zz", "w"};
    ArrayHelper::AscendOrderBy(std::span<std::string>(array), [](const std::string& s) { return s.size(); });
    EXPECT_EQ(array, (Names{"x", "w", "zz", "yyy"}));
    // 16777217 is 2^24 + 1, which a float cannot hold; it would become 16777216 and tie with its
    // neighbour. The expected order only comes out if the keys stay integers.
    std::vector<int64_t> big{16777217, 16777216, 16777218};
    ArrayHelper::DescendOrderBy(big, [](int64_t v) { return v; });
    EXPECT_EQ(big, (std::vector<int64_t>{16777218, 16777217, 16777216}));
    Names words{"b", "a", "c", "a2"};
    // The key is the first letter, so a and a2 tie. With this input they happen to keep their
    // order.
    ArrayHelper::DescendOrderBy(words, [](const std::string& s) { return s.substr(0, 1); });
    EXPECT_EQ(words, (Names{"c", "b", "a", "a2"}));
}

// A list of one still takes a draw, although the result is certain, so the generator moves on in
// the same way whatever the size.
TEST(ArrayHelperTest, RandomTakesOneDrawAndRefusesAnEmptyList) {
    const Names one{"only"};
    {
        CountedDraws counted;
        EXPECT_EQ(ArrayHelper::Random(one), "only");
        EXPECT_EQ(counted.Count(), 1);
    }
    Names three{"a", "b", "c"};
    {
        ScriptedDraws draws{2, 0};
        EXPECT_EQ(ArrayHelper::Random(three), "c");
        std::span<std::string> array(three);
        // The array form returns a reference into the caller's elements. The scripted draw 0
        // selects the first one, so the assignment changes it in the list behind the span.
        ArrayHelper::Random(array) = "changed";
    }
    EXPECT_EQ(three.front(), "changed") << "the element itself is returned";
    Names empty;
    // There is no element to return for an empty collection, so both forms throw and do not give a
    // default.
    EXPECT_THROW(ArrayHelper::Random(empty), engine::OutOfRangeError);
    std::span<int> none;
    EXPECT_THROW(ArrayHelper::Random(none), engine::OutOfRangeError);
}

// As each case returns text, helpers with quite different result types can share one table. The
// cases that change a list join it after the call to show the result.
TEST(ArrayHelperTest, SmallOperations) {
    struct Case {
        std::string name;
        std::function<std::string()> run;
        std::string expected;
    };
    // Puts a comma behind each value, also the last, so an empty collection gives an empty text.
    const auto join = [](const auto& values) {
        std::string out;
        for (const auto& v : values) out += game::array_helper_detail::Text(v) + ",";
        return out;
    };
    const auto key = [](const std::string& s) { return s; };
    const std::vector<Case> cases = {
        {"Find gives the first match",
         [] {
             return ArrayHelper::Find(Names{"ab", "b", "abc"},
                                      [](const std::string& s) { return s[0] == 'a'; });
         },
         "ab"},
        {"Find gives the default when none matches",
         [] {
             // Nothing is greater than 5, so the result is the default int, 0. A caller cannot
             // tell this from a found 0.
             return std::to_string(ArrayHelper::Find(std::vector<int>{1, 3}, [](int v) { return v > 5; }));
         },
         "0"},
        {"FindAllIndex",
         [&] {
             return join(
                 ArrayHelper::FindAllIndex(std::vector<int>{4, 1, 4, 4}, [](int v) { return v == 4; }));
         },
         "0,2,3,"},
        {"Contain",
         [] {
             // The third digit is 1: NaN is found in the list, although the == operator would call
             // two NaN values different.
             const std::vector<float> values{1.f, std::nanf("")};
             return std::to_string(ArrayHelper::Contain(values, 1.f)) +
                    std::to_string(ArrayHelper::Contain(values, 2.f)) +
                    std::to_string(ArrayHelper::Contain(values, std::nanf("")));
         },
         "101"},
        {"Clone copies into the start",
         [&] {
             const std::vector<int> from{7, 8};
             // The target is longer than the source. Only its first two places are overwritten and
             // the 3 stays.
             std::vector<int> to{1, 2, 3};
             ArrayHelper::Clone(from, to);
             return join(to);
         },
         "7,8,3,"},
        {"ReversingOrder",
         [&] {
             Names list{"a", "b", "c"};
             ArrayHelper::ReversingOrder(list);
             return join(list);
         },
         "c,b,a,"},
        {"Remove takes first occurrences",
         [&] {
             std::vector<int> list{1, 2, 1, 3, 1};
             // Each entry takes away one occurrence: the two 1s remove the first two, the third 1
             // stays, and the 9 that is not there is ignored.
             ArrayHelper::Remove(list, std::vector<int>{1, 1, 9});
             return join(list);
         },
         "2,3,1,"},
        {"FilterRepeat keeps what samble lacks",
         [&] {
             Names list{"a", "b", "a", "c"};
             // Unlike Remove, this drops every occurrence of a listed value, so both a's go.
             ArrayHelper::FilterRepeat(list, Names{"a"});
             return join(list);
         },
         "b,c,"},
        {"RemoveSame",
         [&] {
             std::vector<int> list{5, 6, 7, 6};
             ArrayHelper::RemoveSame(list, {6, 8});
             return join(list);
         },
         "5,7,"},
        {"GetSameCount",
         [] {
             // Counts the elements whose key is in the second list: the length is 2 for aa and cc.
             return std::to_string(ArrayHelper::GetSameCount(Names{"aa", "b", "cc", "ddd"},
                                                             std::vector<size_t>{2},
                                                             [](const std::string& s) { return s.size(); }));
         },
         "2"},
        {"RandomGetLength removes drawn elements, survivors keep order",
         [&] {
             // Elements are taken out until two are left. Draw 1 removes b from a b c d, then draw
             // 0 removes a.
             ScriptedDraws draws{1, 0};
             return join(ArrayHelper::RandomGetLength(Names{"a", "b", "c", "d"}, 2));
         },
         "c,d,"},
        {"RandomGetLength keeps a short list",
         [&] { return join(ArrayHelper::RandomGetLength(Names{"a"}, 3)); }, "a,"},
        {"ObjectToInt keeps what reads as a 32-bit integer",
         [&] {
             // Texts may have spaces around them or a plus sign, and 3.0 counts as whole. 3.5, the
             // bool, the nested list and everything outside the 32-bit range are dropped. The
             // character '9' gives its digit, not its character code.
             const std::vector<std::any> objects{std::string(" 42 "),
                                                 7,
                                                 3.0,
                                                 3.5,
                                                 std::string("x"),
                                                 true,
                                                 std::string("-2147483648"),
                                                 std::string("2147483648"),
                                                 int64_t{5000000000},
                                                 '9',
                                                 std::string("+8"),
                                                 std::vector<int>{1}};
             return join(ArrayHelper::ObjectToInt(objects));
         },
         "42,7,3,-2147483648,9,8,"},
        {"ObjectToInt of an object that is no list",
         [&] {
             // The objects may also come wrapped in a single std::any. If that holds something
             // other than a list, such as 12, the result is empty.
             return join(ArrayHelper::ObjectToInt(std::any(std::vector<std::any>{std::string("5")}))) + "|" +
                    join(ArrayHelper::ObjectToInt(std::any(12)));
         },
         "5,|"},
        {"ListValueToString of no list, an empty one, and names",
         [&] {
             const Names empty, names{"甲", "b"};
             // The cast gives the null pointer a list type, which the template needs to work out
             // the element type.
             return ArrayHelper::ListValueToString(static_cast<const Names*>(nullptr), key) + "|" +
                    ArrayHelper::ListValueToString(&empty, key) + "|" +
                    ArrayHelper::ListValueToString(&names, key);
         },
         "List Null|List Count is zero| 甲  b  "},
        {"ListValueToString with missing keys and numbers",
         [] {
             const std::vector<int> values{1, 2, 3};
             // An element without a key still leaves its place: two spaces with nothing between
             // them, hence the four spaces between 0.5 and 1.5.
             const auto part = ArrayHelper::ListValueToString(&values, [](int v) {
                 return v == 2 ? std::optional<float>() : std::optional<float>(v * 0.5f);
             });
             return part;
         },
         " 0.5    1.5  "},
        {"ListValueToString sorted",
         [&] {
             std::vector<int> values{3, 1, 2};
             // With true the caller's own list is sorted, as the joined values at the end show.
             // The text is made in a statement of its own, so that the sort is done before the
             // list is joined.
             const std::string text = ArrayHelper::ListValueToString(
                 values, [](int v) { return v; }, true);
             std::vector<int> none;
             return text + "|" +
                    ArrayHelper::ListValueToString(
                        none, [](int v) { return v; }, false) +
                    "|" + join(values);
         },
         " 1  2  3  | |1,2,3,"},
        {"ListValueToString of grids",
         [] {
             // Each value is followed by a space and each row by a carriage return and line feed.
             // A null grid and an empty one give the same message, unlike the one-dimensional
             // form, which tells them apart.
             const std::vector<std::vector<int>> grid{{1, 2}, {3, 4}};
             const std::vector<std::vector<bool>> flags{{true, false}};
             const std::vector<std::vector<bool>> empty;
             return ArrayHelper::ListValueToString(&grid, [](int v) { return v * 10; }) +
                    ArrayHelper::ListValueToString(&flags) + ArrayHelper::ListValueToString(&empty) + "|" +
                    ArrayHelper::ListValueToString(
                        static_cast<const std::vector<std::vector<bool>>*>(nullptr));
         },
         "10 20 \r\n30 40 \r\nTrue False \r\nList is Null or Count zero|List is Null or Count zero"},
        {"DictAscendByKey",
         [] {
             // An unordered map has no fixed order of its own, so the ascending keys in the result
             // come from the helper.
             std::string out;
             for (const auto& [k, v] :
                  ArrayHelper::DictAscendByKey(std::unordered_map<int, int>{{5, 1}, {-2, 7}, {3, 3}}))
                 out += std::to_string(k) + ":" + std::to_string(v) + " ";
             return out;
         },
         "-2:7 3:3 5:1 "},
        {"GetBetweenPoint and GetBetweenPointDis",
         [] {
             // The first form takes a fraction of the way: 0.25 of 10 is 2.5. The second takes a
             // distance from the first point and may go past the second one, so 6 units towards a
             // point 4 away gives y = 6. Two equal points have no direction, and the start itself
             // comes back.
             const auto a = ArrayHelper::GetBetweenPoint({1, 0, 0}, {1, 0, 10}, 0.25f);
             const auto b = ArrayHelper::GetBetweenPointDis({0, 0, 0}, {0, 4, 0}, 6.f);
             const auto c = ArrayHelper::GetBetweenPointDis({2, 2, 2}, {2, 2, 2}, 3.f);
             return game::array_helper_detail::Text(a.z) + " " + game::array_helper_detail::Text(b.y) + " " +
                    game::array_helper_detail::Text(c.x);
         },
         "2.5 6 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;

    std::vector<int> shortTarget{1};
    // A target shorter than the source is refused with an exception; Clone does not lengthen it.
    EXPECT_THROW(ArrayHelper::Clone(std::vector<int>{1, 2}, shortTarget), engine::OutOfRangeError);
}

TEST(ArrayHelperTest, BinarySearchOfAnAscendingRange) {
    const std::vector<int> sample{1, 3, 5, 7, 9, 11};
    struct Case {
        int low, high, find, expected;
    };
    // Both bounds belong to the range and the result is an index into the whole list: 9 between 1
    // and 4 is found at 4. A value outside the bounds counts as missing even when the list holds
    // it, like 1 between 2 and 3. Bounds that have crossed, 3 and 2, give -1.
    const std::vector<Case> cases = {
        {0, 5, 1, 0},   {0, 5, 11, 5}, {0, 5, 7, 3}, {0, 5, 4, -1}, {0, 5, 0, -1},
        {0, 5, 12, -1}, {2, 3, 1, -1}, {2, 2, 5, 2}, {3, 2, 7, -1}, {1, 4, 9, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayHelper::BinarySearch(sample, c.low, c.high, c.find), c.expected)
            << "[" << c.low << ", " << c.high << "] for " << c.find;
    }
    // Bounds beyond the list are not clipped. Looking for 100 goes upwards: the middle of 0 and 9
    // is 4, then the middle of 5 and 9 is 7, past the last index 5, and the access throws.
    // Negative bounds fail in the same way.
    EXPECT_THROW(ArrayHelper::BinarySearch(sample, 0, 9, 100), engine::OutOfRangeError);
    EXPECT_THROW(ArrayHelper::BinarySearch(sample, -8, -2, 1), engine::OutOfRangeError);
}

}  // namespace
