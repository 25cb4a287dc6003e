/*
 * Turns content errors into text for the log and suggests the name an author probably meant.
 * DidYouMean wraps NearestName, which ranks the candidates by an edit distance that ignores case.
 * A name with no close candidate gives an empty result, so callers can append the hint
 * unconditionally.
 */
#include "engine/content/ContentError.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

// std::tolower is undefined for negative values other than EOF, which a plain char can hold for
// non-ASCII bytes, hence the cast.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance in a single row: after pass i, row[j] is the cost of turning the first i
// letters of a into the first j of b. "sped" to "Speed" costs 1, the inserted e.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous pass's row[j - 1], which the inner loop has already overwritten by
        // the time it is needed.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const size_t substitution = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({row[j - 1] + 1, above + 1, substitution});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string ContentError::ToString() const {
    std::string out;
    for (const std::string* part : {&file, &object, &field, &message}) {
        if (part->empty()) continue;
        if (!out.empty()) out += ": ";
        out += *part;
    }
    return out;
}

std::string Describe(const ContentErrors& errors) {
    std::string out;
    for (const ContentError& e : errors) out += e.ToString() + "\n";
    return out;
}

void LogContentErrors(const ContentErrors& errors) {
    for (const ContentError& e : errors) Log::Error(e.ToString());
}

std::string_view NearestName(std::string_view name, const std::vector<std::string_view>& candidates) {
    // Up to a third of the name may be wrong, at least two letters.
    const size_t allowed = std::max<size_t>(2, name.size() / 3);
    std::string_view best;
    // One past the limit, so the strict comparison below accepts distances up to allowed: a
    // 12-letter name may be 4 edits off. On a tie the earlier candidate wins.
    size_t bestDistance = allowed + 1;
    for (std::string_view candidate : candidates) {
        const size_t d = EditDistance(name, candidate);
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates) {
    const std::string_view nearest = NearestName(name, candidates);
    return nearest.empty() ? std::string() : " (did you mean '" + std::string(nearest) + "'?)";
}

}  // namespace engine
