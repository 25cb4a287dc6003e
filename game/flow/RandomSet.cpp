/*
 * Draws integers from a weighted pool and adds some plain random helpers. Roll picks from items_
 * and, when replacement is off, has Use move the pick to used_, until Reset or Replace brings it
 * back. The weight totals change together with the lists, because Roll takes its range from them.
 * Roll and SingleInRange use the engine's generator, the GetRandowInt32 pair the system's
 * cryptographic source.
 */
#include "game/flow/RandomSet.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {
namespace {

RandomSet::Entries::iterator FindItem(RandomSet::Entries& entries, int item) {
    return std::find_if(entries.begin(), entries.end(),
                        [item](const auto& entry) { return entry.first == item; });
}

// Fills the buffer from getrandom(2), or from /dev/urandom on a kernel without it.
void ReadCryptoBytes(unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
        // continues from `done`. Any other failure leaves it for the device, which refills the
        // whole buffer.
        const ssize_t n = getrandom(buffer + done, size - done, 0);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (done == size) return;
    if (FILE* device = std::fopen("/dev/urandom", "rb")) {
        done = std::fread(buffer, 1, size, device);
        std::fclose(device);
        if (done == size) return;
    }
    throw std::runtime_error(std::string("RandomSet: no cryptographic random source: ") +
                             std::strerror(errno));
}

}  // namespace

void RandomSet::Add(int item, int weight) {
    if (FindItem(items_, item) != items_.end()) {
        engine::Log::Warning("RandomSet.Add: item " + std::to_string(item) +
                             " is already in the pool; ignored");
        return;
    }
    items_.emplace_back(item, weight);
    totalItemWeight_ += weight;
}

int RandomSet::Roll(bool unweighted) {
    // An empty pool answers 0, just as a drawn item 0 would.
    if (items_.empty()) return 0;
    const int range = unweighted ? Count() : totalItemWeight_;
    // Weights that add up to nothing leave nothing to pick (and no modulus to reduce the draw by).
    if (range <= 0) {
        engine::Log::Warning("RandomSet.Roll: the pool's weights add up to " + std::to_string(range) +
                             "; nothing was picked");
        return 0;
    }
    int r = NextDraw() % range;
    int pick = 0;
    for (const auto& [item, weight] : items_) {
        // Walks the pool until the draw is used up. With items 3, 4, 5 weighted 60, 20, 20, a draw
        // of 70 becomes 10 after item 3 and -10 after item 4, so 4 is picked. Unweighted, each
        // item counts as 1.
        r -= unweighted ? 1 : weight;
        if (r < 0) {
            pick = item;
            break;
        }
    }
    if (!replacement) Use(pick);
    return pick;
}

void RandomSet::Use(int item) {
    const auto it = FindItem(items_, item);
    if (it == items_.end()) return;
    // Read before the erase, which invalidates the iterator.
    const int weight = it->second;
    items_.erase(it);
    totalItemWeight_ -= weight;
    // An item added again after it was used replaces its older used entry.
    if (const auto old = FindItem(used_, item); old != used_.end()) {
        totalUsedWeight_ -= old->second;
        used_.erase(old);
    }
    used_.emplace_back(item, weight);
    totalUsedWeight_ += weight;
}

void RandomSet::Clear() {
    items_.clear();
    used_.clear();
    totalItemWeight_ = 0;
    totalUsedWeight_ = 0;
}

void RandomSet::Reset() {
    Entries back;
    back.swap(used_);
    totalUsedWeight_ = 0;
    // If an item was added again while its used entry waited, Add warns and keeps the pool's
    // weight; the used entry is dropped.
    for (const auto& [item, weight] : back) Add(item, weight);
}

void RandomSet::Replace(int item) {
    const auto it = FindItem(used_, item);
    if (it == used_.end()) return;
    const int weight = it->second;
    used_.erase(it);
    totalUsedWeight_ -= weight;
    Add(item, weight);
}

void RandomSet::AddIntRange(int lowest, int highest) {
    // The 64-bit counter lets the loop end when highest is the largest int. A lowest above highest
    // adds nothing.
    for (int64_t i = lowest; i <= highest; ++i) Add(static_cast<int>(i), 1);
}

// Starts from the full pool. Without replacement the items are distinct and run out at the pool's
// size; with it they can repeat up to count. A count of 0 or less gives an empty list.
std::vector<int> RandomSet::Stream(int count) {
    Reset();
    std::vector<int> drawn;
    while (!items_.empty() && static_cast<int64_t>(drawn.size()) < count) drawn.push_back(Roll(false));
    return drawn;
}

int RandomSet::GetSimpleRandomRange(int num1, int num2) {
    // Sorting the bounds lets callers pass them in either order.
    return engine::Random::Range(std::min(num1, num2), std::max(num1, num2));
}

int32_t RandomSet::GetRandowInt32() {
    unsigned char bytes[4];
    ReadCryptoBytes(bytes, sizeof bytes);
    // The first byte is the lowest; unsigned shifts keep the top byte from overflowing a signed
    // int.
    const uint32_t bits =
        uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    return static_cast<int32_t>(bits);
}

int RandomSet::GetRandowInt32WithMax(int maxValue, bool bContain) {
    // 64-bit arithmetic: the magnitude of INT32_MIN and maxValue + 1 do not fit 32 bits.
    const int64_t modulus = int64_t{maxValue} + (bContain ? 1 : 0);
    if (modulus == 0) return 0;
    const int64_t magnitude = std::abs(int64_t{GetRandowInt32()});
    // A maxValue of 10 gives 0 to 9, or 0 to 10 with bContain; -5 without it gives 0 to 4.
    return static_cast<int>(magnitude % std::abs(modulus));
}

int RandomSet::SafeRemainder(int num1, int num2) {
    if (num2 == 0) return 0;
    return static_cast<int>(int64_t{num1} % num2);  // 64 bits: INT32_MIN % -1 overflows 32
}

int RandomSet::SingleInRange(int lowest, int highest) {
    // The span wraps as 32-bit arithmetic does; a span of 0 (highest just below lowest) has no remainder.
    const auto span =
        static_cast<int32_t>(static_cast<uint32_t>(highest) - static_cast<uint32_t>(lowest) + 1u);
    if (span == 0) return lowest;
    // Both ends can come up: 3 to 6 has span 4 and offsets 0 to 3.
    const int32_t offset = NextDraw() % span;
    return static_cast<int32_t>(static_cast<uint32_t>(lowest) + static_cast<uint32_t>(offset));
}

float RandomSet::Value() {
    return engine::Random::Value();
}

// The draw is never negative, which keeps the remainders in Roll and SingleInRange from going
// below 0.
int RandomSet::NextDraw() {
    return engine::Random::Range(0, 2147483647);
}

}  // namespace game
