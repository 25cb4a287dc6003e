/*
 * Holds the helpers that need no template: reading integers out of boxed values, finding a point
 * on a line and searching a sorted range. A boxed value first becomes text by its exact type and
 * that text is then parsed, so numbers and numeric strings take one path, and an element that
 * fails at either step is skipped.
 */
#include "game/infra/ArrayHelper.h"

#include <cstdint>
#include <limits>
#include <string>

namespace game {
namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A 32-bit integer written as the toolchain's integer reading accepts it: surrounding white space, an
// optional sign, decimal digits.
std::optional<int> ParseInt32(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is one above the largest int, so 2147483648 passes here and becomes the
        // smallest int after a minus sign; without one the range check below refuses it. Leaving
        // early also keeps long digit strings from overflowing the 64-bit value.
        if (value > int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

template <typename Type>
bool TryText(const std::any& object, std::optional<std::string>& text) {
    const Type* value = std::any_cast<Type>(&object);
    if (value) text = array_helper_detail::Text(*value);
    return value != nullptr;
}

// The fold stops at the first type that matches exactly; any_cast converts nothing, so each
// accepted type must be listed.
template <typename... Types>
std::optional<std::string> TextOfAny(const std::any& object) {
    std::optional<std::string> text;
    (TryText<Types>(object, text) || ...);
    return text;
}

// The text form of a boxed value of a type the game could hold; none for other types.
std::optional<std::string> TextOf(const std::any& object) {
    // Text would write a char as its numeric code, turning '7' into 55, so char is handled first.
    if (const char* c = std::any_cast<char>(&object)) return std::string(1, *c);
    // A double 3.0 becomes "3" and is later read as 3, while 2.5 or a bool gives text that the
    // parser refuses.
    return TextOfAny<std::string, std::string_view, const char*, bool, short, unsigned short, int, unsigned,
                     long, unsigned long, long long, unsigned long long, float, double>(object);
}

}  // namespace

std::vector<int> ArrayHelper::ObjectToInt(const std::vector<std::any>& list) {
    std::vector<int> numbers;
    for (const std::any& element : list) {
        if (const auto text = TextOf(element)) {
            if (const auto number = ParseInt32(*text)) numbers.push_back(*number);
        }
    }
    return numbers;
}

std::vector<int> ArrayHelper::ObjectToInt(const std::any& object) {
    if (const auto* list = std::any_cast<std::vector<std::any>>(&object)) return ObjectToInt(*list);
    return {};
}

engine::Vec3 ArrayHelper::GetBetweenPoint(engine::Vec3 start, engine::Vec3 end, float percent) {
    return GetBetweenPointDis(start, end, engine::Distance(start, end) * percent);
}

// The distance is not clamped: one longer than the gap lands past end, a negative one behind
// start.
engine::Vec3 ArrayHelper::GetBetweenPointDis(engine::Vec3 start, engine::Vec3 end, float distance) {
    return start + (end - start).Normalized() * distance;
}

int ArrayHelper::BinarySearch(std::span<const int> sample, int lowIdx, int hightIdx, int findValue) {
    const auto at = [&sample](int index) {
        if (index < 0 || static_cast<size_t>(index) >= sample.size()) {
            throw engine::OutOfRangeError("ArrayHelper.BinarySearch: index " + std::to_string(index) +
                                          " is outside the sample");
        }
        return sample[static_cast<size_t>(index)];
    };
    if (hightIdx < lowIdx) return -1;
    int low = lowIdx, high = hightIdx;
    for (;;) {
        // Summed in 64 bits so that two large indexes cannot overflow. Among duplicates the first
        // probe that matches wins: {4, 4, 4} over 0 to 2 gives 1.
        const int mid = static_cast<int>((int64_t{low} + high) / 2);
        const int value = at(mid);
        if (value == findValue) return mid;
        if (findValue < value) {
            if (low >= mid) return -1;
            high = mid - 1;
        } else {
            if (mid >= high) return -1;
            low = mid + 1;
        }
    }
}

}  // namespace game
