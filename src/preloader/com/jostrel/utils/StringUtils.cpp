/*
 * Implements text helpers that take views of UTF-16 text and return new strings, numbers or flags,
 * then publishes them to the runtime through a static registration object. Small private helpers
 * for character tests, trimming, splitting and length checks carry the shared rules, and the
 * public methods are built on them. Plain searches compare literally, while countOf, remove and
 * endsWith go through flash::RegExp. No method keeps state between calls, so they can be called in
 * any order. Arguments that may be absent, or that need a stricter reading, are handled in the
 * registration lambdas before the C++ method sees them.
 */
#include "com/jostrel/utils/StringUtils.h"

#include <algorithm>
#include <array>

#include "flash/core/Array.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/Error.h"
#include "flash/core/RegExp.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/crypto/Base64.h"
#include "flash/utils/MemoryLimits.h"

namespace com::jostrel::utils {
namespace {

using Text = StringUtils::Text;

constexpr char16_t kBlankSpaceTypeFirstPrivate = 0xE7D5;
constexpr char16_t kBlankSpaceTypeLastPrivate = 0xE7E5;

// Space, tab, line feed, carriage return and form feed count; a no-break space or a vertical tab
// does not. The trims, hasText, truncate, capitalize and reverseWords share this set, so a change
// here moves them together.
bool isWhitespace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// ASCII letters, digits and underscore, like \w in a regular expression. Accented or Chinese
// letters are not word characters, which affects wordCount, truncate, capitalize, properCase and
// swapCase.
bool isWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The blank table of trimAll: tab, space, the private-use blanks 0xE7D5-0xE7E5 and 0xF0D8.
bool isBlankSpaceType(char16_t c) {
    // Line breaks are not in this table, so trimAll keeps those that stand inside the text.
    return c == 0x09 || c == 0x20 || (c >= kBlankSpaceTypeFirstPrivate && c <= kBlankSpaceTypeLastPrivate) || c == 0xF0D8;
}

// Returns a view into the caller's text without copying, so the result must not outlive that text.
// For all-blank input i reaches the size, and substr then gives an empty view.
Text trimmedLeft(Text s) {
    size_t i = 0;
    while (i < s.size() && isWhitespace(s[i])) ++i;
    return s.substr(i);
}

// The test is a parameter so that trimmedRight can drop blanks and truncate can drop a cut-off
// word with the same loop.
Text withoutTrailing(Text s, bool (*test)(char16_t)) {
    size_t n = s.size();
    while (n > 0 && test(s[n - 1])) --n;
    return s.substr(0, n);
}

Text trimmedRight(Text s) {
    return withoutTrailing(s, isWhitespace);
}

// The pieces are views into s. Neighbouring delimiters give an empty piece: "a//b" split at "/" is
// "a", "", "b". An empty text gives one empty piece, or none when the delimiter is empty too.
std::vector<Text> split(Text s, Text delim) {
    std::vector<Text> parts;
    // Searching for an empty delimiter would match at the same place forever, so this case returns
    // one piece per unit instead.
    if (delim.empty()) {
        for (size_t i = 0; i < s.size(); ++i) parts.push_back(s.substr(i, 1));
        return parts;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(delim, start);
        if (at == Text::npos) break;
        parts.push_back(s.substr(start, at - start));
        start = at + delim.size();
    }
    parts.push_back(s.substr(start));
    return parts;
}

// Compares unit by unit after lower-casing; the size test first keeps b[i] within range.
bool equalIgnoringCase(Text a, Text b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (flash::toLowerUnit(a[i]) != flash::toLowerUnit(b[i])) return false;
    return true;
}

// A count of -1 reaches these as 4294967295: past the limit the runtime's out-of-memory error,
// where the allocation would otherwise have the process killed.
void checkLength(size_t pieceUnits, size_t count) {
    // Dividing the limit instead of multiplying the two sizes keeps the test itself from
    // overflowing; the zero check guards that division.
    if (count != 0 && pieceUnits > flash::utils::MemoryLimits::TEXT_UNITS / count) throw flash::errors::outOfMemory();
}

std::u16string copies(char16_t c, size_t n) {
    checkLength(1, n);
    return std::u16string(n, c);
}

// The search text as a pattern: eleven characters are escaped, so ^, $ and | keep their meaning.
flash::RegExp searchPattern(Text search, bool caseSensitive) {
    // The g flag makes match and replace cover the whole text. "a.b" becomes a\.b and matches
    // literally, while "a|b" stays an alternation and finds either letter.
    std::u16string source;
    for (char16_t c : search) {
        if (std::u16string_view(u"][{}()*+?.\\").find(c) != std::u16string_view::npos) source.push_back(u'\\');
        source.push_back(c);
    }
    return flash::RegExp(std::move(source), caseSensitive ? u"g" : u"gi");
}

}  // namespace

// Published as a static field. base64Encode passes just its bytes to flash::crypto::Base64 and
// does not read this alphabet.
const std::u16string StringUtils::BASE64 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::u16string StringUtils::trim(Text p_string) {
    return std::u16string(trimmedRight(trimmedLeft(p_string)));
}

std::u16string StringUtils::trimLeft(Text p_string) {
    return std::u16string(trimmedLeft(p_string));
}

std::u16string StringUtils::trimRight(Text p_string) {
    return std::u16string(trimmedRight(p_string));
}

// Trims the ends by isWhitespace first, then drops blanks by the other table throughout: " a b\nc
// " gives "ab\nc".
std::u16string StringUtils::trimAll(Text str) {
    std::u16string out;
    for (char16_t c : trimmedRight(trimmedLeft(str)))
        if (!isBlankSpaceType(c)) out.push_back(c);
    return out;
}

// Turns every inner run of whitespace into one space, whatever it was made of: " a \t b " gives "a
// b". The ends are trimmed first, so no space is left there.
std::u16string StringUtils::removeExtraWhitespace(Text p_string) {
    std::u16string out;
    bool inRun = false;
    for (char16_t c : trimmedRight(trimmedLeft(p_string))) {
        if (isWhitespace(c)) {
            if (!inRun) out.push_back(u' ');
            inRun = true;
        } else {
            out.push_back(c);
            inRun = false;
        }
    }
    return out;
}

bool StringUtils::isEmpty(Text p_string) {
    return p_string.empty();
}

// A view cannot tell a null text from an empty one here, so the test is the same as in isEmpty.
bool StringUtils::isNullOrEmpty(Text str) {
    return str.empty();
}

bool StringUtils::hasText(Text p_string) {
    return std::any_of(p_string.begin(), p_string.end(), [](char16_t c) { return !isWhitespace(c); });
}

// Accepts an optional sign, digits with an optional fraction, and an optional exponent. ".5", "-3"
// and "1e+3" pass; "", "5.", "1e" and " 5" fail.
bool StringUtils::isNumeric(Text s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    size_t intDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    // A point needs at least one digit after it but none before it; without a point at least one
    // integer digit is required.
    if (i < s.size() && s[i] == u'.') {
        ++i;
        size_t fracDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++fracDigits;
        if (fracDigits == 0) return false;
    } else if (intDigits == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything left over after the number, even a trailing blank, makes the text non-numeric.
    return i == s.size();
}

// Matches exact lower-case "true"; "True" and "1" give false.
bool StringUtils::converBoolean(Text value) {
    return value == u"true";
}

bool StringUtils::contains(Text p_string, Text p_char) {
    return p_string.find(p_char) != Text::npos;
}

// substr clamps the length, so a text shorter than p_begin simply compares unequal. An empty
// p_begin matches every text.
bool StringUtils::beginsWith(Text p_string, Text p_begin) {
    return p_string.substr(0, p_begin.size()) == p_begin;
}

bool StringUtils::endsWith(Text p_string, Text p_end) {
    // p_end is used as regular expression source, without the escaping of searchPattern: "."
    // matches any character, so ".swf" also matches the end of "aXswf".
    flash::RegExp pattern(std::u16string(p_end) + u"$");
    return pattern.test(p_string);
}

// With "=" on "a=b=c", afterFirst gives "b=c", afterLast "c", beforeFirst "a" and beforeLast
// "a=b". All four return an empty text when the mark is missing, which looks the same as nothing
// standing on that side.
std::u16string StringUtils::afterFirst(Text p_string, Text p_char) {
    const size_t at = p_string.find(p_char);
    return at == Text::npos ? std::u16string() : std::u16string(p_string.substr(at + p_char.size()));
}

std::u16string StringUtils::afterLast(Text p_string, Text p_char) {
    const size_t at = p_string.rfind(p_char);
    return at == Text::npos ? std::u16string() : std::u16string(p_string.substr(at + p_char.size()));
}

std::u16string StringUtils::beforeFirst(Text p_string, Text p_char) {
    const size_t at = p_string.find(p_char);
    return at == Text::npos ? std::u16string() : std::u16string(p_string.substr(0, at));
}

std::u16string StringUtils::beforeLast(Text p_string, Text p_char) {
    const size_t at = p_string.rfind(p_char);
    return at == Text::npos ? std::u16string() : std::u16string(p_string.substr(0, at));
}

std::u16string StringUtils::between(Text p_string, Text p_start, Text p_end) {
    size_t from = p_string.find(p_start);
    if (from == Text::npos) return {};
    from += p_start.size();
    // The search starts behind the opening mark, so an earlier end mark is ignored and equal marks
    // work: between("]x[y]", "[", "]") gives "y".
    const size_t to = p_string.find(p_end, from);
    if (to == Text::npos) return {};
    return std::u16string(p_string.substr(from, to - from));
}

// Matches do not overlap: "aa" is counted twice in "aaaa".
uint32_t StringUtils::countOf(Text p_string, Text p_char, bool p_caseSensitive) {
    auto pattern = searchPattern(p_char, p_caseSensitive);
    return static_cast<uint32_t>(pattern.match(p_string).size());
}

// Runs a single pass, so text that closes up around a removed part is not searched again: removing
// "ab" from "aabb" leaves "ab".
std::u16string StringUtils::remove(Text p_string, Text p_remove, bool p_caseSensitive) {
    auto pattern = searchPattern(p_remove, p_caseSensitive);
    return pattern.replace(p_string, u"");
}

// Counts the starts of runs of word characters, so an apostrophe divides a word: "don't stop"
// counts as 3.
uint32_t StringUtils::wordCount(Text p_string) {
    uint32_t count = 0;
    bool inWord = false;
    for (char16_t c : p_string) {
        const bool word = isWordChar(c);
        if (word && !inWord) ++count;
        inWord = word;
    }
    return count;
}

// Returns the folder name directly before the last slash: "a/b/c.swf" has slashes at 3 and 1 and
// gives "b". Without a slash the result is empty.
std::u16string StringUtils::substrLastFolder(Text path) {
    const size_t last = path.rfind(u'/');
    if (last == Text::npos) return {};
    // A slash at position 0 has nothing before it; without this case last - 1 would wrap round to
    // the largest size_t and find the same slash again.
    const size_t previous = last == 0 ? Text::npos : path.rfind(u'/', last - 1);
    if (previous == Text::npos) return std::u16string(path.substr(0, last));
    return std::u16string(path.substr(previous + 1, last - previous - 1));
}

namespace {
// Takes what stands between the last slash before the extension and the extension itself.
// Searching backwards from ext ignores slashes in a query behind it: "a/main.swf?v=1/2" gives
// "main". A path without the extension gives an empty text.
std::u16string nameBefore(Text path, Text extension) {
    const size_t ext = path.rfind(extension);
    if (ext == Text::npos) return {};
    const size_t slash = path.rfind(u'/', ext);
    const size_t start = slash == Text::npos ? 0 : slash + 1;
    return std::u16string(path.substr(start, ext - start));
}
}  // namespace

// ".swf" does not occur in ".bswf", so a path with just the longer extension gives an empty text
// here and needs substrBswfName.
std::u16string StringUtils::substrSwfName(Text path) {
    return nameBefore(path, u".swf");
}

std::u16string StringUtils::substrBswfName(Text path) {
    return nameBefore(path, u".bswf");
}

// Drops the leading parts both paths share, writes ".." for every base part left, then appends the
// rest of the path. From "a/b/c" to "a/d" one part is shared, two are left in the base, and the
// result is "../../d".
std::u16string StringUtils::relativePath(Text p_base, Text p_path, Text p_delim) {
    // One trailing slash is cut so that it does not produce an empty last part, which would count
    // as a folder.
    auto cutSlash = [](Text s) { return !s.empty() && s.back() == u'/' ? s.substr(0, s.size() - 1) : s; };
    const auto base = split(cutSlash(p_base), p_delim);
    const auto path = split(cutSlash(p_path), p_delim);
    size_t common = 0;
    while (common < base.size() && common < path.size() && equalIgnoringCase(base[common], path[common])) ++common;
    // Paths with no common start cannot be linked by "..", so the target comes back unchanged,
    // with its trailing slash if it had one.
    if (common == 0) return std::u16string(p_path);
    std::u16string out;
    for (size_t i = common; i < base.size(); ++i) {
        if (i > common) out.append(p_delim);
        out.append(u"..");
    }
    // The base is the path itself or a parent of it: "a" to "a" gives "." and "a" to "a/b" gives
    // "./b".
    if (out.empty()) out.push_back(u'.');
    for (size_t i = common; i < path.size(); ++i) {
        out.append(p_delim);
        out.append(path[i]);
    }
    return out;
}

std::u16string StringUtils::repeat(Text p_string, uint32_t p_count) {
    // Must come before reserve, which would otherwise try to allocate the huge size.
    checkLength(p_string.size(), p_count);
    std::u16string out;
    out.reserve(p_string.size() * p_count);
    for (uint32_t i = 0; i < p_count; ++i) out.append(p_string);
    return out;
}

// ljust, rjust and center fill with the first unit of p_pad and ignore the rest of it. A text
// already at the width, or an empty pad, is returned unchanged.
std::u16string StringUtils::ljust(Text p_string, uint32_t p_width, Text p_pad) {
    std::u16string out(p_string);
    if (out.size() < p_width && !p_pad.empty()) out.append(copies(p_pad[0], p_width - out.size()));
    return out;
}

std::u16string StringUtils::rjust(Text p_string, uint32_t p_width, Text p_pad) {
    if (p_string.size() >= p_width || p_pad.empty()) return std::u16string(p_string);
    return copies(p_pad[0], p_width - p_string.size()).append(p_string);
}

std::u16string StringUtils::center(Text p_string, uint32_t p_width, Text p_pad) {
    if (p_string.size() >= p_width || p_pad.empty()) return std::u16string(p_string);
    const size_t d = p_width - p_string.size();
    const size_t front = d / 2;
    // An odd remainder puts the extra unit on the right: "ab" to width 5 lacks 3, so 1 goes in
    // front and 2 behind.
    return copies(p_pad[0], front).append(p_string).append(copies(p_pad[0], d - front));
}

// An empty pad can never lengthen the text, so it leaves the text as it is instead of looping.
std::u16string StringUtils::padLeft(Text p_string, Text p_padChar, uint32_t p_length) {
    if (p_padChar.empty() || p_string.size() >= p_length) return std::u16string(p_string);
    // Rounds up to whole pads, so the result can be longer than p_length: "7" padded with "ab" to
    // 4 needs (3 + 1) / 2 = 2 pads and becomes "abab7".
    const size_t times = (p_length - p_string.size() + p_padChar.size() - 1) / p_padChar.size();
    return repeat(p_padChar, static_cast<uint32_t>(times)).append(p_string);
}

std::u16string StringUtils::padRight(Text p_string, Text p_padChar, uint32_t p_length) {
    if (p_padChar.empty() || p_string.size() >= p_length) return std::u16string(p_string);
    const size_t times = (p_length - p_string.size() + p_padChar.size() - 1) / p_padChar.size();
    return std::u16string(p_string).append(repeat(p_padChar, static_cast<uint32_t>(times)));
}

// Shortens at a word boundary where it can. "Hello world" with length 10 and "..." keeps 7 units,
// "Hello w"; the cut falls inside a word, so "w" and the blank go and the result is "Hello...". A
// length of 0 stands for the text's own length.
std::u16string StringUtils::truncate(Text p_string, uint32_t p_len, Text p_suffix) {
    if (p_len == 0) p_len = static_cast<uint32_t>(p_string.size());
    const uint32_t keep = p_len - static_cast<uint32_t>(p_suffix.size());  // wraps when the suffix is longer
    // The text is measured against keep, not p_len. When keep has wrapped it is a huge number, so
    // the text comes back whole.
    if (p_string.size() <= keep) return std::u16string(p_string);
    Text front = p_string.substr(0, keep);
    // p_string[keep] is the first unit left out, and it exists because the size is larger than
    // keep. A blank there means the cut already falls at the end of a word.
    if (!isWhitespace(p_string[keep])) front = trimmedRight(withoutTrailing(front, isWordChar));
    return std::u16string(front).append(p_suffix);
}

std::vector<std::u16string> StringUtils::block(Text p_string, uint32_t p_len, Text p_delim) {
    std::vector<std::u16string> pieces;
    // A zero length or an empty delimiter would never move on.
    if (p_len == 0 || p_delim.empty() || p_string.find(p_delim) == Text::npos) return pieces;
    auto isDelim = [p_delim](char16_t c) { return p_delim.find(c) != Text::npos; };
    size_t pos = 0;
    while (pos < p_string.size()) {
        Text chunk = p_string.substr(pos, p_len);
        if (chunk.find(p_delim) == Text::npos) {
            pieces.push_back(truncate(chunk, static_cast<uint32_t>(chunk.size())));
            pos += chunk.size();
        }
        // A chunk that holds the delimiter is cut behind its last delimiter unit, and what follows
        // is read again with the next chunk. "ab.cd." with length 4 reads "ab.c", yields "ab." and
        // goes on at position 3. Here n is at least 1, so the loop moves on.
        size_t n = chunk.size();
        while (n > 0 && !isDelim(chunk[n - 1])) --n;
        pieces.emplace_back(chunk.substr(0, n));
        pos += n;
    }
    return pieces;
}

// Measures in columns, where units from 0x4E00 to 0x9FA5 take two and others one. The unit that
// reaches leng is still included, so "A中B" with leng 2 gives "A中", 3 columns wide. A leng of 0 or
// less still returns the first unit.
std::u16string StringUtils::substr(Text str, int32_t leng) {
    int64_t width = 0;
    for (size_t i = 0; i < str.size(); ++i) {
        width += (str[i] >= 0x4E00 && str[i] <= 0x9FA5) ? 2 : 1;
        if (width >= leng) return std::u16string(str.substr(0, i + 1));
    }
    return std::u16string(str);
}

// Leading blanks are removed and trailing ones stay. Letters that are not raised keep their case,
// unlike in properCase.
std::u16string StringUtils::capitalize(Text p_string, bool everyWord) {
    std::u16string out(trimmedLeft(p_string));
    if (out.empty()) return out;
    if (!everyWord) {
        // In this mode a first unit outside the ASCII word characters is left alone; the
        // every-word mode raises it without that test.
        if (isWordChar(out[0])) out[0] = flash::toUpperUnit(out[0]);
        return out;
    }
    out[0] = flash::toUpperUnit(out[0]);
    for (size_t i = 1; i < out.size(); ++i)
        if (isWhitespace(out[i - 1]) && !isWhitespace(out[i])) out[i] = flash::toUpperUnit(out[i]);
    return out;
}

// Lower-cases everything, then raises the first word character after the start or after one of . ?
// ; and !. A digit uses up that place: "3 DOGS" becomes "3 dogs".
std::u16string StringUtils::properCase(Text p_string) {
    std::u16string out;
    out.reserve(p_string.size());
    for (char16_t c : p_string) out.push_back(flash::toLowerUnit(c));
    bool sentenceStart = true;
    for (char16_t& c : out) {
        if (c == u'.' || c == u'?' || c == u';' || c == u'!') {
            sentenceStart = true;
        } else if (sentenceStart && isWordChar(c)) {
            c = flash::toUpperUnit(c);
            sentenceStart = false;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) {
        // An "i" counts as alone when no word character touches it. The loop stops after raising
        // the first one it finds.
        const bool alone = (i == 0 || !isWordChar(out[i - 1])) && (i + 1 == out.size() || !isWordChar(out[i + 1]));
        if (out[i] == u'i' && alone) {
            out[i] = u'I';
            break;
        }
    }
    return out;
}

// Changes no more than the first word character: "hello World" gives "Hello World". A digit or
// underscore in that place ends the loop with the text unchanged.
std::u16string StringUtils::swapCase(Text p_string) {
    std::u16string out(p_string);
    for (char16_t& c : out) {
        if (!isWordChar(c)) continue;
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        else if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        break;
    }
    return out;
}

std::u16string StringUtils::reverse(Text p_string) {
    return std::u16string(p_string.rbegin(), p_string.rend());
}

// Splits at runs of whitespace and joins the pieces backwards with nothing between them: "one two"
// gives "twoone".
std::u16string StringUtils::reverseWords(Text p_string) {
    std::vector<Text> words;
    size_t start = 0;
    // Runs one step past the end so that the last word, which has no blank behind it, is also
    // stored.
    for (size_t i = 0; i <= p_string.size(); ++i) {
        if (i == p_string.size() || isWhitespace(p_string[i])) {
            words.push_back(p_string.substr(start, i - start));
            while (i + 1 < p_string.size() && isWhitespace(p_string[i + 1])) ++i;
            start = i + 1;
        }
    }
    std::u16string out;
    for (auto it = words.rbegin(); it != words.rend(); ++it) out.append(*it);
    return out;
}

// Escapes backslash, carriage return, line feed and double quote; other control characters, such
// as a tab, pass through as they are.
std::u16string StringUtils::quote(Text p_string) {
    std::u16string out = u"\"";
    for (char16_t c : p_string) {
        switch (c) {
            case u'\\': out.append(u"\\\\"); break;
            case u'\r': out.append(u"\\r"); break;
            case u'\n': out.append(u"\\n"); break;
            case u'"': out.append(u"\\\""); break;
            default: out.push_back(c);
        }
    }
    out.push_back(u'"');
    return out;
}

std::u16string StringUtils::stripTags(Text p_string) {
    // A tag is "<", at least one character other than ">", then ">"; "<>" is no tag.
    std::u16string out;
    size_t i = 0;
    while (i < p_string.size()) {
        if (p_string[i] == u'<') {
            const size_t close = p_string.find(u'>', i + 1);
            // A "<" that is never closed starts no tag, so the rest of the text is kept whole.
            if (close == Text::npos) {
                out.append(p_string.substr(i));
                break;
            }
            if (close > i + 1) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(p_string[i++]);
    }
    return out;
}

// Replaces {key} with values. "{0}-{1}" with "a" and "b" gives "a-b"; a plain object as first
// value is looked up by property name, and a list by index.
std::u16string StringUtils::supplant(Text p_string, std::span<const flash::Value> values) {
    if (values.empty()) return std::u16string(p_string);
    // A plain object or a list fills by key; any other first value starts the positional values.
    std::shared_ptr<flash::Object> keyed = values[0].toObject();
    auto list = std::dynamic_pointer_cast<flash::Array>(keyed);
    // An object of another class, such as a date, is meant as a value, so it becomes positional
    // value 0 instead of a source of keys.
    if (keyed && !list && keyed->className() != u"Object") keyed = nullptr;
    auto valueFor = [&](Text key, std::u16string& out) {
        uint32_t index = 0;
        if (list) {
            // Once the first value is a list or a plain object, the later values are not
            // consulted, even if the key is missing there.
            if (!flash::Array::parseIndex(key, index) || index >= list->length()) return false;
            out = list->get(index).toString();
            return true;
        }
        if (keyed) {
            const flash::Value* v = keyed->findDynamic(key);
            if (!v) return false;
            out = v->toString();
            return true;
        }
        if (!flash::Array::parseIndex(key, index) || index >= values.size()) return false;
        out = values[index].toString();
        return true;
    };
    // One pass: a filled-in value is never searched for placeholders again.
    std::u16string out;
    size_t i = 0;
    while (i < p_string.size()) {
        const size_t open = p_string.find(u'{', i);
        const size_t close = open == Text::npos ? Text::npos : p_string.find(u'}', open + 1);
        if (close == Text::npos) break;
        const size_t inner = p_string.find(u'{', open + 1);
        if (inner != Text::npos && inner < close) {  // "{{0}": the innermost brace opens the placeholder
            out.append(p_string.substr(i, inner - i));
            i = inner;
            continue;
        }
        out.append(p_string.substr(i, open - i));
        std::u16string value;
        // An unknown key leaves its placeholder in the text, braces included, so a missing value
        // stays visible.
        if (valueFor(p_string.substr(open + 1, close - open - 1), value))
            out.append(value);
        else
            out.append(p_string.substr(open, close - open + 1));
        i = close + 1;
    }
    out.append(p_string.substr(std::min(i, p_string.size())));
    return out;
}

// Each unit gives its low 8 bits as one byte, so units above 255 lose their upper bits.
std::u16string StringUtils::base64Encode(Text p_string) {
    std::vector<uint8_t> bytes;
    bytes.reserve(p_string.size());
    for (char16_t c : p_string) bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    return flash::crypto::Base64::encode(bytes);
}

// Counts the fewest single-unit insertions, deletions and replacements that turn one text into the
// other. Time grows with the product of the two lengths.
uint32_t StringUtils::editDistance(Text p_source, Text p_target) {
    if (p_source == p_target) return 0;
    if (p_source.empty()) return static_cast<uint32_t>(p_target.size());
    if (p_target.empty()) return static_cast<uint32_t>(p_source.size());
    // Two rows of the table are enough: each row needs only the one before it.
    std::vector<uint32_t> previous(p_target.size() + 1), row(p_target.size() + 1);
    // Row 0: reaching the first j units of the target from an empty text takes j insertions.
    for (size_t j = 0; j <= p_target.size(); ++j) previous[j] = static_cast<uint32_t>(j);
    for (size_t i = 1; i <= p_source.size(); ++i) {
        row[0] = static_cast<uint32_t>(i);
        for (size_t j = 1; j <= p_target.size(); ++j) {
            const uint32_t cost = p_source[i - 1] == p_target[j - 1] ? 0 : 1;
            // The three choices are deleting a source unit, inserting a target unit, and keeping
            // or replacing one. For "ab" to "b" the rows are 0 1, then 1 1, then 2 1, so the
            // distance is 1.
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
        }
        std::swap(previous, row);
    }
    // The swap at the end of each round has put the finished row into previous.
    return previous[p_target.size()];
}

// The distance is never larger than the longer length, so the result lies between 0 and 1: "ab"
// and "b" give 1 - 1/2 = 0.5. Two empty texts count as equal, which also avoids dividing by zero.
double StringUtils::similarity(Text p_source, Text p_target) {
    const size_t longer = std::max(p_source.size(), p_target.size());
    if (longer == 0) return 1;
    return 1 - static_cast<double>(editDistance(p_source, p_target)) / static_cast<double>(longer);
}

// The runtime's default multi-byte code page is UTF-8.
int32_t StringUtils::checkStringLength(Text str) {
    // A Chinese character in the basic plane counts 3 here, against 2 columns in substr, so the
    // two measures must not be mixed.
    return static_cast<int32_t>(flash::toUtf8(str).size());
}

namespace {

using flash::Value;
using S = StringUtils;

std::shared_ptr<flash::Array> toArray(const std::vector<std::u16string>& pieces) {
    auto list = flash::create<flash::Array>();
    for (const auto& p : pieces) list->push(Value(p));
    return list;
}

// An absent text is no text at all: it contains nothing and begins with nothing, not even "".
bool absent(std::span<const Value> args) {
    return args.empty() || args[0].isNullish();
}

// A missing argument becomes the text "undefined", so contains called with one argument searches
// for that word.
std::u16string textAt(std::span<const Value> args, size_t i) {
    return i < args.size() ? args[i].toString() : std::u16string(u"undefined");
}

// Built during static initialization. Values behind a method pointer are the defaults of its last
// parameters. The raw methods receive the unconverted arguments, because they must tell an absent
// text from an empty one or check an argument's type.
const auto registration =
    flash::Registration<S>(u"com.jostrel.utils.StringUtils", u"Object", "preloader")
        .staticField(u"BASE64", &S::BASE64)
        .staticMethod(u"trim", &S::trim)
        .staticMethod(u"trimLeft", &S::trimLeft)
        .staticMethod(u"trimRight", &S::trimRight)
        .staticMethod(u"trimAll", &S::trimAll)
        .staticMethod(u"removeExtraWhitespace", &S::removeExtraWhitespace)
        .staticMethod(u"isEmpty", &S::isEmpty)
        .staticMethod(u"isNullOrEmpty", &S::isNullOrEmpty)
        .staticMethod(u"hasText", &S::hasText)
        .staticMethod(u"isNumeric", &S::isNumeric)
        .staticMethod(u"converBoolean", &S::converBoolean)
        .rawStaticMethod(u"contains",
                         [](std::span<const Value> a) { return Value(!absent(a) && S::contains(textAt(a, 0), textAt(a, 1))); })
        .rawStaticMethod(u"beginsWith",
                         [](std::span<const Value> a) { return Value(!absent(a) && S::beginsWith(textAt(a, 0), textAt(a, 1))); })
        .staticMethod(u"endsWith", &S::endsWith)
        .staticMethod(u"afterFirst", &S::afterFirst)
        .staticMethod(u"afterLast", &S::afterLast)
        .staticMethod(u"beforeFirst", &S::beforeFirst)
        .staticMethod(u"beforeLast", &S::beforeLast)
        .staticMethod(u"between", &S::between)
        .staticMethod(u"countOf", &S::countOf, true)
        .staticMethod(u"remove", &S::remove, true)
        .staticMethod(u"wordCount", &S::wordCount)
        .staticMethod(u"substrLastFolder", &S::substrLastFolder)
        .staticMethod(u"substrSwfName", &S::substrSwfName)
        .staticMethod(u"substrBswfName", &S::substrBswfName)
        .staticMethod(u"relativePath", &S::relativePath, std::u16string(u"/"))
        .staticMethod(u"repeat", &S::repeat, 1u)
        .staticMethod(u"ljust", &S::ljust, std::u16string(u" "))
        .staticMethod(u"rjust", &S::rjust, std::u16string(u" "))
        .staticMethod(u"center", &S::center, std::u16string(u" "))
        .staticMethod(u"padLeft", &S::padLeft)
        .staticMethod(u"padRight", &S::padRight)
        .staticMethod(u"truncate", &S::truncate, std::u16string(u"..."))
        .rawStaticMethod(u"block",
                         [](std::span<const Value> a) {
                             if (absent(a)) return Value(flash::create<flash::Array>());
                             // A missing length becomes 0, for which block returns no pieces; a
                             // missing delimiter becomes a full stop.
                             const uint32_t len = a.size() > 1 ? a[1].toUint32() : 0;
                             const std::u16string delim = a.size() > 2 ? a[2].toString() : u".";
                             return Value(toArray(S::block(a[0].toString(), len, delim)));
                         })
        .staticMethod(u"substr", &S::substr)
        .rawStaticMethod(u"capitalize",
                         [](std::span<const Value> a) {
                             // Every word only for the value true itself, not for anything truthy.
                             const bool everyWord = a.size() > 1 && a[1].isBoolean() && a[1].asBoolean();
                             return Value(S::capitalize(absent(a) ? u"" : a[0].toString(), everyWord));
                         })
        .staticMethod(u"properCase", &S::properCase)
        .staticMethod(u"swapCase", &S::swapCase)
        .staticMethod(u"reverse", &S::reverse)
        .staticMethod(u"reverseWords", &S::reverseWords)
        .staticMethod(u"quote", &S::quote)
        .staticMethod(u"stripTags", &S::stripTags)
        .rawStaticMethod(u"supplant",
                         [](std::span<const Value> a) {
                             if (absent(a)) return Value(u"");
                             // The first argument is the template, so the values start at the
                             // second and {0} refers to that one.
                             return Value(S::supplant(a[0].toString(), a.subspan(1)));
                         })
        .staticMethod(u"base64Encode", &S::base64Encode)
        .staticMethod(u"editDistance", &S::editDistance)
        .staticMethod(u"similarity", &S::similarity)
        .staticMethod(u"checkStringLength", &S::checkStringLength);

}  // namespace

}  // namespace com::jostrel::utils
