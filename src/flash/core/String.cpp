/*
 * Implements text searching, cutting, splitting, replacing and trimming on 16-bit views, with
 * positions given as doubles. Those positions are truncated and range-checked in floating point
 * before they become offsets, so NaN, infinities and negative numbers never reach an integer cast.
 * The functions keep no state and return new strings rather than views into the input. Overloads
 * that take a RegExp hand the work to it; replace and match need it non-const because a global
 * expression's lastIndex can change.
 */
#include "flash/core/String.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flash/core/CaseMapping.h"
#include "flash/core/NumberText.h"
#include "flash/core/RegExp.h"

namespace flash {
namespace {

// ToInteger: NaN -> 0, fractions toward zero, infinities kept.
double integer(double v) {
    if (std::isnan(v)) return 0;
    return std::trunc(v);
}

// A position clamped to [0, size].
size_t clampIndex(double v, size_t size) {
    v = integer(v);
    if (v <= 0) return 0;
    // Compared as doubles before the cast, because converting a double that does not fit into
    // size_t is undefined.
    if (v >= static_cast<double>(size)) return size;
    return static_cast<size_t>(v);
}

// A position where negatives count from the end, clamped to [0, size].
size_t relativeIndex(double v, size_t size) {
    v = integer(v);
    // With size 5, -2 becomes 3, while -9 becomes -4 and is then clamped to 0.
    if (v < 0) v += static_cast<double>(size);
    return clampIndex(v, size);
}

}  // namespace

std::u16string String::charAt(std::u16string_view s, double index) {
    const double i = integer(index);
    // Checked after truncation, so -0.5 still selects the first unit.
    if (i < 0 || i >= static_cast<double>(s.size())) return {};
    return std::u16string(1, s[static_cast<size_t>(i)]);
}

double String::charCodeAt(std::u16string_view s, double index) {
    const double i = integer(index);
    if (i < 0 || i >= static_cast<double>(s.size())) return std::numeric_limits<double>::quiet_NaN();
    return s[static_cast<size_t>(i)];
}

int32_t String::indexOf(std::u16string_view s, std::u16string_view val, double startIndex) {
    const size_t from = clampIndex(startIndex, s.size());
    // An empty `val` is found at `from` itself, which may equal the text's length.
    const size_t at = s.find(val, from);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t String::lastIndexOf(std::u16string_view s, std::u16string_view val, double startIndex) {
    // NaN searches the whole text, as the runtime's lastIndexOf does.
    const size_t from = std::isnan(startIndex) ? s.size() : clampIndex(startIndex, s.size());
    // `from` limits where a match may start, not where it ends: "ab" in "abab" from 1 gives 0,
    // from 2 gives 2.
    const size_t at = s.rfind(val, from);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

std::u16string String::substr(std::u16string_view s, double startIndex, double len) {
    const size_t start = relativeIndex(startIndex, s.size());
    // start is at most s.size(), so the subtraction cannot wrap. A negative or NaN length gives an
    // empty text.
    const size_t count = clampIndex(len, s.size() - start);
    return std::u16string(s.substr(start, count));
}

std::u16string String::substring(std::u16string_view s, double startIndex, double endIndex) {
    size_t a = clampIndex(startIndex, s.size());
    size_t b = clampIndex(endIndex, s.size());
    // Swapped after clamping: (4, 1) on "hello" gives "ell".
    if (a > b) std::swap(a, b);
    return std::u16string(s.substr(a, b - a));
}

std::u16string String::slice(std::u16string_view s, double startIndex, double endIndex) {
    const size_t a = relativeIndex(startIndex, s.size());
    const size_t b = relativeIndex(endIndex, s.size());
    // Crossed positions give an empty text here instead of being swapped. (-3, -1) on "hello"
    // becomes 2 and 4, giving "ll".
    return a < b ? std::u16string(s.substr(a, b - a)) : std::u16string();
}

std::vector<std::u16string> String::split(std::u16string_view s, std::u16string_view delimiter, uint32_t limit) {
    std::vector<std::u16string> out;
    if (limit == 0) return out;
    if (delimiter.empty()) {
        for (size_t i = 0; i < s.size() && out.size() < limit; ++i) out.emplace_back(1, s[i]);
        return out;
    }
    size_t p = 0;
    for (;;) {
        const size_t q = s.find(delimiter, p);
        if (q == std::u16string_view::npos) break;
        out.emplace_back(s.substr(p, q - p));
        if (out.size() >= limit) return out;
        // The delimiter is not empty here, so p always advances and the loop ends.
        p = q + delimiter.size();
    }
    // The rest after the last delimiter, possibly empty: "a," gives "a" and "", and an empty text
    // gives one empty piece. The loop returns on reaching the limit, so there is still room for
    // it.
    out.emplace_back(s.substr(p));
    return out;
}

std::vector<std::u16string> String::split(std::u16string_view s, const RegExp& delimiter, uint32_t limit) {
    return delimiter.split(s, limit);
}

std::u16string String::replace(std::u16string_view s, std::u16string_view pattern, std::u16string_view replacement) {
    // An empty pattern is found at 0, which puts the replacement in front of the text.
    const size_t at = s.find(pattern);
    if (at == std::u16string_view::npos) return std::u16string(s);
    std::u16string out;
    out.reserve(s.size() - pattern.size() + replacement.size());
    out.append(s.substr(0, at)).append(replacement).append(s.substr(at + pattern.size()));
    return out;
}

std::u16string String::replace(std::u16string_view s, RegExp& pattern, std::u16string_view replacement) {
    return pattern.replace(s, replacement);
}

std::vector<std::u16string> String::match(std::u16string_view s, RegExp& pattern) {
    return pattern.match(s);
}

int32_t String::search(std::u16string_view s, const RegExp& pattern) {
    return pattern.search(s);
}

std::u16string String::toLowerCase(std::u16string_view s) {
    // The qualification is needed: the bare name would find this member and call itself.
    return flash::toLowerCase(s);
}

std::u16string String::toUpperCase(std::u16string_view s) {
    return flash::toUpperCase(s);
}

std::u16string String::trim(std::u16string_view s) {
    return trimRight(trimLeft(s));
}

std::u16string String::trimLeft(std::u16string_view s) {
    size_t b = 0;
    while (b < s.size() && isWhiteSpace(s[b])) ++b;
    return std::u16string(s.substr(b));
}

std::u16string String::trimRight(std::u16string_view s) {
    size_t e = s.size();
    while (e > 0 && isWhiteSpace(s[e - 1])) --e;
    // A text of white space alone brings e down to 0 and gives an empty result.
    return std::u16string(s.substr(0, e));
}

}  // namespace flash
