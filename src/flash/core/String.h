// The runtime's String methods over 16-bit texts: every index and length counts code units.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace flash {

class RegExp;

class String {
public:
    String() = delete;

    // The runtime's default for "to the end" positions and lengths.
    static constexpr double MAX_INDEX = 0x7FFFFFFF;

    // Positions are Numbers as in the runtime: NaN counts as 0, fractions are cut toward zero.
    static std::u16string charAt(std::u16string_view s, double index = 0);
    static double charCodeAt(std::u16string_view s, double index = 0);  // NaN outside the text
    static int32_t indexOf(std::u16string_view s, std::u16string_view val, double startIndex = 0);
    static int32_t lastIndexOf(std::u16string_view s, std::u16string_view val, double startIndex = MAX_INDEX);
    // A negative start counts from the end.
    static std::u16string substr(std::u16string_view s, double startIndex = 0, double len = MAX_INDEX);
    // Negative positions count as 0; the two positions are swapped when start > end.
    static std::u16string substring(std::u16string_view s, double startIndex = 0, double endIndex = MAX_INDEX);
    // Negative positions count from the end.
    static std::u16string slice(std::u16string_view s, double startIndex = 0, double endIndex = MAX_INDEX);

    // Empty pieces are kept; an empty delimiter splits into single units; at most `limit` pieces.
    static std::vector<std::u16string> split(std::u16string_view s, std::u16string_view delimiter,
                                             uint32_t limit = UINT32_MAX);
    // Pieces between matches, with the matches' groups spliced in.
    static std::vector<std::u16string> split(std::u16string_view s, const RegExp& delimiter, uint32_t limit = UINT32_MAX);

    // A text pattern replaces its first occurrence only, with the replacement taken literally.
    static std::u16string replace(std::u16string_view s, std::u16string_view pattern, std::u16string_view replacement);
    // A RegExp replaces every match when global, else the first; $1..$99, $&, $$, $` and $'.
    static std::u16string replace(std::u16string_view s, RegExp& pattern, std::u16string_view replacement);
    // Global: every whole match; otherwise the first match and its groups ("" for unset ones).
    static std::vector<std::u16string> match(std::u16string_view s, RegExp& pattern);
    static int32_t search(std::u16string_view s, const RegExp& pattern);

    static std::u16string toLowerCase(std::u16string_view s);
    static std::u16string toUpperCase(std::u16string_view s);

    // Trimming of the runtime's white space (the same set that number parsing skips).
    static std::u16string trim(std::u16string_view s);
    static std::u16string trimLeft(std::u16string_view s);
    static std::u16string trimRight(std::u16string_view s);
};

}  // namespace flash
