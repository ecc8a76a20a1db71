// The framework's text toolbox: trimming, tests, pieces, paths, pads, case, encodings and measures.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flash/core/Object.h"

namespace com::jostrel::utils {

// Gathers static text helpers that take UTF-16 views and hand back new strings, lists, numbers or
// truth values, so no object is needed to call them. A Text does not own its characters: the
// string behind it must live until the call returns, while a returned std::u16string holds its
// own. The size of a view counts sixteen-bit units, so a character outside the basic plane, such
// as an emoji, counts as two.
class StringUtils final : public flash::Object {
public:
    using Text = std::u16string_view;

    // Defined in a source file, so a static initialiser in another file may run before it is
    // filled and must not rely on its contents.
    static const std::u16string BASE64;

    // Trimming, blanks and tests. Whitespace is space, tab, line feed, carriage return, form feed.
    static std::u16string trim(Text p_string);
    static std::u16string trimLeft(Text p_string);
    static std::u16string trimRight(Text p_string);
    static std::u16string trimAll(Text str);
    static std::u16string removeExtraWhitespace(Text p_string);
    static bool isEmpty(Text p_string);
    // A view has no null state apart from length zero, and building one from a null pointer is
    // undefined, so a caller with a nullable value maps null to an empty view first.
    static bool isNullOrEmpty(Text str);
    static bool hasText(Text p_string);
    static bool isNumeric(Text p_string);
    static bool converBoolean(Text value);

    // Search and pieces.
    static bool contains(Text p_string, Text p_char);
    static bool beginsWith(Text p_string, Text p_begin);
    static bool endsWith(Text p_string, Text p_end);  // p_end is a pattern
    static std::u16string afterFirst(Text p_string, Text p_char);
    static std::u16string afterLast(Text p_string, Text p_char);
    static std::u16string beforeFirst(Text p_string, Text p_char);
    static std::u16string beforeLast(Text p_string, Text p_char);
    static std::u16string between(Text p_string, Text p_start, Text p_end);
    static uint32_t countOf(Text p_string, Text p_char, bool p_caseSensitive = true);
    static std::u16string remove(Text p_string, Text p_remove, bool p_caseSensitive = true);
    static uint32_t wordCount(Text p_string);

    // Paths.
    static std::u16string substrLastFolder(Text path);
    static std::u16string substrSwfName(Text path);
    static std::u16string substrBswfName(Text path);
    static std::u16string relativePath(Text p_base, Text p_path, Text p_delim = u"/");

    // Pads, cuts and repeats.
    static std::u16string repeat(Text p_string, uint32_t p_count = 1);
    // The width is unsigned: a negative int converts to a huge number, -1 to 4294967295, so a
    // computed width needs its check before the call.
    static std::u16string ljust(Text p_string, uint32_t p_width, Text p_pad = u" ");
    static std::u16string rjust(Text p_string, uint32_t p_width, Text p_pad = u" ");
    static std::u16string center(Text p_string, uint32_t p_width, Text p_pad = u" ");
    // The pad comes before the length here, the reverse of ljust and rjust, and it has no default.
    static std::u16string padLeft(Text p_string, Text p_padChar, uint32_t p_length);
    static std::u16string padRight(Text p_string, Text p_padChar, uint32_t p_length);
    static std::u16string truncate(Text p_string, uint32_t p_len, Text p_suffix = u"...");
    static std::vector<std::u16string> block(Text p_string, uint32_t p_len, Text p_delim = u".");
    // The length is signed, unlike truncate's, so a negative number arrives unchanged.
    static std::u16string substr(Text str, int32_t leng);

    // Case.
    static std::u16string capitalize(Text p_string, bool everyWord = false);
    static std::u16string properCase(Text p_string);
    static std::u16string swapCase(Text p_string);

    // Transforms and encodings.
    static std::u16string reverse(Text p_string);
    static std::u16string reverseWords(Text p_string);
    static std::u16string quote(Text p_string);
    static std::u16string stripTags(Text p_string);
    // The first value a map or a list fills placeholders by key; otherwise the values fill {0}, {1}, ...
    static std::u16string supplant(Text p_string, std::span<const flash::Value> values);
    static std::u16string base64Encode(Text p_string);

    // Measures.
    static uint32_t editDistance(Text p_source, Text p_target);
    static double similarity(Text p_source, Text p_target);
    static int32_t checkStringLength(Text str);
};

}  // namespace com::jostrel::utils
