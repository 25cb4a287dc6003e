// Generic list and array helpers. Random, UpSet and AscendOrderBy keep their exact steps and draws
// from the engine's shared generator, because the order they leave decides which platform, picture or
// skin a seeded run picks: UpSet is the exchange shuffle with one draw per position (not Fisher-Yates)
// and the orderings are unstable exchange sorts that compute keys afresh for every comparison.
// Lists are std::vector (UpSet's list form draws nothing for fewer than two elements), arrays are
// std::span, and a two-dimensional array is a rectangular vector of rows.
#pragma once

#include <algorithm>
#include <any>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ranges>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace game {

// Gives an element's key.
template <typename T, typename TKey>
using SelectHandler = std::function<TKey(const T&)>;
// True for the element sought.
template <typename T>
using FindHandler = std::function<bool(const T&)>;

namespace array_helper_detail {

// Natural order as the helpers compare: -1, 0 or 1; a not-a-number sorts below every number and equal
// to itself, so every key has a place.
template <typename K>
int Compare(const K& a, const K& b) {
    if constexpr (std::is_floating_point_v<K>) {
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
    }
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The shortest text that reads back as the same value, as the number's own type writes it.
template <typename F>
std::string FloatText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The text form of a key; no key (null pointer, empty optional) gives the empty text.
template <typename K>
std::string Text(const K& value) {
    if constexpr (std::is_same_v<K, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        if constexpr (std::is_pointer_v<K>) {
            if (!value) return {};
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_floating_point_v<K>) {
        return FloatText(value);
    } else if constexpr (std::is_arithmetic_v<K>) {
        return std::to_string(value);
    } else if constexpr (requires {
                             value.has_value();
                             *value;
                         }) {
        return value.has_value() ? Text(*value) : std::string();
    } else if constexpr (std::is_pointer_v<K>) {
        return value ? Text(*value) : std::string();
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

template <typename T, typename KeyFn>
std::string KeysText(const std::vector<T>& list, KeyFn& key) {
    std::string out = " ";
    for (const T& element : list) out += Text(key(element)) + "  ";
    return out;
}

// The exchange sort behind the orderings: exchange i and j when swapFirst(key(list[i]), key(list[j])).
template <typename Range, typename KeyFn, typename SwapFirst>
void ExchangeSort(Range& list, KeyFn& key, SwapFirst swapFirst) {
    const size_t count = std::size(list);
    for (size_t i = 0; i + 1 < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            if (swapFirst(key(list[i]), key(list[j]))) std::swap(list[i], list[j]);
        }
    }
}

}  // namespace array_helper_detail

class ArrayHelper {
public:
    // One element chosen by one draw in [0, size). An empty list throws engine::OutOfRangeError.
    template <typename List>
    static auto& Random(List& list) {
        const int size = static_cast<int>(std::size(list));
        const int k = engine::Random::Range(0, size);
        if (k >= size) throw engine::OutOfRangeError("ArrayHelper.Random: the list is empty");
        return list[static_cast<size_t>(k)];
    }

    // The exchange shuffle: each position in turn exchanges with a drawn position of the whole range.
    template <typename T>
    static void UpSet(std::span<T> array) {
        const int length = static_cast<int>(array.size());
        for (int i = 0; i < length; ++i) {
            const int j = engine::Random::Range(0, length);
            if (j != i) std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
        }
    }
    // The same for a list, which draws nothing when it holds fewer than two elements.
    template <typename T>
    static void UpSet(std::vector<T>& list) {
        if (list.size() < 2) return;
        UpSet(std::span<T>(list));
    }

    // Ascending by a key read as a 32-bit float; unstable.
    template <typename T, typename KeyFn>
    static void AscendOrderBy(std::vector<T>& list, KeyFn&& key) {
        auto floatKey = [&key](const T& element) { return static_cast<float>(key(element)); };
        array_helper_detail::ExchangeSort(
            list, floatKey, [](float a, float b) { return array_helper_detail::Compare(a, b) > 0; });
    }
    // Ascending by a key in its natural order; unstable.
    template <typename T, typename KeyFn>
    static void AscendOrderBy(std::span<T> array, KeyFn&& key) {
        array_helper_detail::ExchangeSort(
            array, key, [](const auto& a, const auto& b) { return array_helper_detail::Compare(a, b) > 0; });
    }
    // Descending by a key in its natural order; unstable.
    template <typename T, typename KeyFn>
    static void DescendOrderBy(std::vector<T>& list, KeyFn&& key) {
        array_helper_detail::ExchangeSort(
            list, key, [](const auto& a, const auto& b) { return array_helper_detail::Compare(a, b) < 0; });
    }

    // The first element for which the handler is true, else a default value.
    template <typename List, typename Pred>
    static auto Find(const List& list, Pred&& handler) {
        using T = std::remove_cvref_t<decltype(list[0])>;
        for (const auto& element : list) {
            if (handler(element)) return T(element);
        }
        return T{};
    }

    template <typename T, typename Pred>
    static std::vector<int> FindAllIndex(const std::vector<T>& list, Pred&& match) {
        std::vector<int> indexes;
        for (size_t i = 0; i < list.size(); ++i) {
            if (match(list[i])) indexes.push_back(static_cast<int>(i));
        }
        return indexes;
    }

    // True when an element compares equal to the value (a not-a-number equals itself here).
    template <typename List>
    static bool Contain(const List& array, const std::ranges::range_value_t<List>& value) {
        return std::any_of(std::begin(array), std::end(array), [&value](const auto& element) {
            return array_helper_detail::Compare(element, value) == 0;
        });
    }

    // Copies all of t into the start of ts; a ts shorter than t throws engine::OutOfRangeError.
    template <typename Src, typename Dst>
    static void Clone(const Src& t, Dst&& ts) {
        if (std::size(ts) < std::size(t))
            throw engine::OutOfRangeError("ArrayHelper.Clone: the target is too short");
        std::copy(std::begin(t), std::end(t), std::begin(ts));
    }

    template <typename T>
    static void ReversingOrder(std::vector<T>& list) {
        std::reverse(list.begin(), list.end());
    }

    // Removes the first occurrence of each element of needRemoveItems, in order.
    template <typename T>
    static void Remove(std::vector<T>& ts, const std::vector<T>& needRemoveItems) {
        for (const T& item : needRemoveItems) {
            if (const auto it = std::find(ts.begin(), ts.end(), item); it != ts.end()) ts.erase(it);
        }
    }

    // Keeps, in order, only the elements that samble does not hold.
    template <typename T>
    static void FilterRepeat(std::vector<T>& sources, const std::vector<T>& samble) {
        std::erase_if(sources, [&samble](const T& element) {
            return std::find(samble.begin(), samble.end(), element) != samble.end();
        });
    }
    static void RemoveSame(std::vector<int>& sources, const std::vector<int>& notSmae) {
        FilterRepeat(sources, notSmae);
    }

    // How many elements of sources have a handler value that notSmae holds.
    template <typename T, typename TKey, typename KeyFn>
    static int GetSameCount(const std::vector<T>& sources, const std::vector<TKey>& notSmae,
                            KeyFn&& handler) {
        return static_cast<int>(std::count_if(sources.begin(), sources.end(), [&](const T& element) {
            return std::find(notSmae.begin(), notSmae.end(), handler(element)) != notSmae.end();
        }));
    }

    // A copy from which randomly chosen elements (one Random draw each) are removed until at most
    // count remain; the survivors keep their order.
    template <typename T>
    static std::vector<T> RandomGetLength(const std::vector<T>& list, int count) {
        std::vector<T> kept = list;
        while (static_cast<int64_t>(kept.size()) > count) {
            const T chosen = Random(kept);
            kept.erase(std::find(kept.begin(), kept.end(), chosen));
        }
        return kept;
    }

    // The elements whose text form reads as a 32-bit integer, parsed, in order; the others are skipped.
    static std::vector<int> ObjectToInt(const std::vector<std::any>& list);
    // The same for an object holding such a list; anything else counts as no list and gives none.
    static std::vector<int> ObjectToInt(const std::any& object);

    // "List Null" for no list, "List Count is zero" for an empty one, else " " and each key's text
    // followed by two spaces.
    template <typename T, typename KeyFn>
    static std::string ListValueToString(const std::vector<T>* list, KeyFn&& key) {
        if (!list) return "List Null";
        if (list->empty()) return "List Count is zero";
        return array_helper_detail::KeysText(*list, key);
    }
    // The same text without the two special answers, after sorting the list in its natural order when
    // toSord is set.
    template <typename T, typename KeyFn>
    static std::string ListValueToString(std::vector<T>& list, KeyFn&& key, bool toSord) {
        if (toSord) std::sort(list.begin(), list.end());
        return array_helper_detail::KeysText(list, key);
    }
    // A grid row by row: each key's text and a space, "\r\n" after each row.
    template <typename T, typename KeyFn>
    static std::string ListValueToString(const std::vector<std::vector<T>>* grid, KeyFn&& key) {
        if (!grid || grid->empty() || grid->front().empty()) return "List is Null or Count zero";
        std::string out;
        for (const auto& row : *grid) {
            for (const auto& cell : row) out += array_helper_detail::Text(key(cell)) + " ";
            out += "\r\n";
        }
        return out;
    }
    static std::string ListValueToString(const std::vector<std::vector<bool>>* grid) {
        return ListValueToString(grid, [](bool cell) { return cell; });
    }

    // The same pairs in ascending key order.
    template <typename Map>
    static std::map<int, int> DictAscendByKey(const Map& dict) {
        return std::map<int, int>(dict.begin(), dict.end());
    }

    // The point at distance(start, end) * percent from start toward end.
    static engine::Vec3 GetBetweenPoint(engine::Vec3 start, engine::Vec3 end, float percent);
    // The point at the given distance from start toward end.
    static engine::Vec3 GetBetweenPointDis(engine::Vec3 start, engine::Vec3 end, float distance);

    // Iterative binary search of the ascending range [lowIdx, hightIdx]: the index of findValue, or -1.
    // An index outside the sample throws engine::OutOfRangeError.
    static int BinarySearch(std::span<const int> sample, int lowIdx, int hightIdx, int findValue);
};

}  // namespace game
