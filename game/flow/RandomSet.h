// A small weighted picker of integers: items with weights, rolled in the order they were added, taken
// out of the pool when rolled unless `replacement` is set. Its draws come from the engine's one shared
// seedable generator, so a seeded run picks the same board sizes; GetRandowInt32 alone reads the
// operating system's cryptographic source.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"

namespace game {

class RandomSet {
public:
    // Item and weight, in the order the item entered the pool.
    using Entries = std::vector<std::pair<int, int>>;

    // When false, every rolled item is taken out of the pool; when true, rolls leave the pool as it is.
    bool replacement = false;

    // Puts the item into the pool with its weight. An item already in the pool is refused with a
    // warning, and the pool stays as it was.
    void Add(int item, int weight);
    // A draw weighted by the items' weights (each item counts 1 when `unweighted`); 0 when the pool is
    // empty or its weights add up to nothing.
    int Roll(bool unweighted);
    // Moves the item, if the pool holds it, to the used items.
    void Use(int item);

    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    int RemainingCount() const { return Count(); }
    // Puts every used item back at the end of the pool.
    void Reset();
    // Puts one used item back at the end of the pool.
    void Replace(int item);
    // Adds every integer from lowest to highest inclusive with weight 1.
    void AddIntRange(int lowest, int highest);
    // Resets, then rolls until the pool is empty or `count` items are drawn.
    std::vector<int> Stream(int count);

    const Entries& Items() const { return items_; }
    const Entries& Used() const { return used_; }
    int TotalItemWeight() const { return totalItemWeight_; }
    int TotalUsedWeight() const { return totalUsedWeight_; }

    // The shared generator's uniform integer from the smaller to the larger value, the larger excluded.
    static int GetSimpleRandomRange(int num1, int num2);
    // Four bytes of the operating system's cryptographic source, little-endian, as a signed integer.
    static int32_t GetRandowInt32();
    // |GetRandowInt32()| mod (maxValue, or maxValue + 1 when bContain); 0 when that modulus is 0.
    static int GetRandowInt32WithMax(int maxValue, bool bContain);
    static int GetRandomPercent() { return GetRandowInt32WithMax(100, false); }
    // num1 mod num2, or 0 when num2 is 0.
    static int SafeRemainder(int num1, int num2);
    // lowest + (draw mod (highest - lowest + 1)), with the wrap-around of 32-bit arithmetic; lowest when
    // that span is 0.
    static int SingleInRange(int lowest, int highest);
    // The same for the first and the last value, each rounded to an integer. An empty range, or a value
    // that no 32-bit integer holds, throws engine::OutOfRangeError.
    template <typename T>
    requires std::is_arithmetic_v<T>
    static int SingleInRange(std::span<const T> range);
    // The shared generator's uniform float in [0, 1].
    static float Value();

private:
    // One draw of the shared generator: a non-negative integer below 2^31 - 1.
    static int NextDraw();

    Entries items_;
    int totalItemWeight_ = 0;
    Entries used_;
    int totalUsedWeight_ = 0;
};

template <typename T>
requires std::is_arithmetic_v<T>
int RandomSet::SingleInRange(std::span<const T> range) {
    if (range.empty()) throw engine::OutOfRangeError("RandomSet.SingleInRange: the range holds no value");
    const auto toInt = [](T value) {
        // Halfway values round to the even neighbour (the default rounding mode).
        const long double rounded = std::is_floating_point_v<T>
                                        ? std::nearbyint(static_cast<long double>(value))
                                        : static_cast<long double>(value);
        if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
            throw engine::OutOfRangeError("RandomSet.SingleInRange: a value does not fit a 32-bit integer");
        }
        return static_cast<int>(rounded);
    };
    return SingleInRange(toInt(range.front()), toInt(range.back()));
}

}  // namespace game
