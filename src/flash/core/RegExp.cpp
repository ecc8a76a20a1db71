// Runs regular expressions over UTF-16 text with PCRE2 and registers the class for scripts. The
// constructor compiles the pattern once; after that each search goes through matchFrom(), which
// returns offsets in 16-bit units and copies of the groups. exec() and test() continue from
// lastIndex_ when the pattern is global, while replace() and match() search from the start and set
// it back to 0. The width macro must stand before pcre2.h, which takes its 16-bit names from it.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "flash/core/RegExp.h"

#include <pcre2.h>

#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"

namespace flash {

// Owns the compiled pattern and its match limits. Both free functions accept null, so a Code whose
// compilation failed can be destroyed as well. groups does not count the whole match.
struct RegExp::Code {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    uint32_t groups = 0;
    ~Code() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

namespace {

// The text is not zero-terminated, so its length must always be passed along.
PCRE2_SPTR16 units(std::u16string_view s) {
    return reinterpret_cast<PCRE2_SPTR16>(s.data());
}

// PCRE2 returns a negative number for an unknown code or a short buffer; the text is then empty.
std::u16string pcreMessage(int code) {
    PCRE2_UCHAR16 buf[256];
    const int n = pcre2_get_error_message(code, buf, 256);
    return n > 0 ? std::u16string(reinterpret_cast<const char16_t*>(buf), static_cast<size_t>(n)) : u"";
}

}  // namespace

// An unset group and a number out of range both give empty text; read groups directly to tell an
// unset group from an empty one.
std::u16string RegExp::Match::group(size_t n) const {
    return n < groups.size() && groups[n] ? *groups[n] : std::u16string();
}

// Unknown flags are ignored, and order and repeats do not matter.
RegExp::RegExp(std::u16string source, std::u16string_view flags) : source_(std::move(source)) {
    for (char16_t f : flags) {
        switch (f) {
            case u'g': global_ = true; break;
            case u'i': ignoreCase_ = true; break;
            case u'm': multiline_ = true; break;
            case u's': dotall_ = true; break;
            case u'x': extended_ = true; break;
            default: break;
        }
    }
    // The runtime's dialect: \uHHHH and \xHH escapes, a back reference to an unset group matches
    // empty, "$" without m matches only at the very end, "[]" matches nothing and "[^]" anything.
    uint32_t options = PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_NEVER_BACKSLASH_C;
    if (ignoreCase_) options |= PCRE2_CASELESS;
    // Without the end-only option PCRE2 would let "a$" match in "a\n", before the final newline.
    if (multiline_) options |= PCRE2_MULTILINE;
    else options |= PCRE2_DOLLAR_ENDONLY;
    if (dotall_) options |= PCRE2_DOTALL;
    if (extended_) options |= PCRE2_EXTENDED;
    int error = 0;
    PCRE2_SIZE offset = 0;
    auto code = std::make_shared<Code>();
    code->code = pcre2_compile(units(source_), source_.size(), options, &error, &offset, nullptr);
    if (!code->code)
        throw SyntaxError(u"Error #1100: Invalid regular expression /" + source_ + u"/: " + pcreMessage(error) +
                              u" at " + intToString(static_cast<int64_t>(offset)) + u".",
                          1100);
    // The limits bound backtracking; matchFrom() turns reaching one into an Error.
    code->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(code->context, MATCH_LIMIT);
    pcre2_set_depth_limit(code->context, DEPTH_LIMIT);
    pcre2_pattern_info(code->code, PCRE2_INFO_CAPTURECOUNT, &code->groups);
    code_ = std::move(code);
}

RegExp::~RegExp() = default;

// Gives an empty Match when nothing is found or from lies past the end; from equal to the size is
// allowed, as an empty match can sit there. The whole subject is passed, so lookbehind and "^" see
// what precedes from: "^a" does not match "ba" from 1.
RegExp::Match RegExp::matchFrom(std::u16string_view subject, size_t from) const {
    Match m;
    if (from > subject.size()) return m;
    // Sized from the pattern, so there is room for each group and a successful rc is at least 1.
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code_->code, nullptr), &pcre2_match_data_free);
    if (!data) throw std::bad_alloc();
    const int rc = pcre2_match(code_->code, units(subject), subject.size(), from, 0, data.get(), code_->context);
    if (rc == PCRE2_ERROR_NOMATCH) return m;
    // Giving up is reported as an error, since it does not prove that there is no match.
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
        throw Error(u"Error: the regular expression /" + source_ + u"/ exceeded its match limit.", 0);
    if (rc < 0) throw Error(u"Error: regular expression match failed: " + pcreMessage(rc), 0);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    m.index = static_cast<int32_t>(ov[0]);
    m.end = static_cast<int32_t>(ov[1]);
    m.groups.resize(code_->groups + 1);
    for (uint32_t g = 0; g <= code_->groups; ++g) {
        // rc is one more than the highest group set. For "(a)|(b)" on "a" it is 2, so group 2
        // stays unset; on "b" it is 3 and group 1 is marked PCRE2_UNSET.
        if (ov[2 * g] == PCRE2_UNSET || g >= static_cast<uint32_t>(rc)) continue;
        m.groups[g] = std::u16string(subject.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
    }
    return m;
}

// Without the global flag the search starts at 0 and lastIndex_ is left alone. With it, "a" on
// "aba" matches at 0, then at 2, leaving lastIndex_ at 1 and then 3; the third call fails and sets
// it to 0.
RegExp::Match RegExp::exec(std::u16string_view subject) {
    if (!global_) return matchFrom(subject, 0);
    if (lastIndex_ < 0 || static_cast<size_t>(lastIndex_) > subject.size()) {
        lastIndex_ = 0;
        return {};
    }
    Match m = matchFrom(subject, static_cast<size_t>(lastIndex_));
    lastIndex_ = m ? m.end : 0;
    return m;
}

// Moves lastIndex_ just as exec() does, so with a global pattern repeated calls on one string can
// differ.
bool RegExp::test(std::u16string_view subject) {
    return static_cast<bool>(exec(subject));
}

// The script's form of a match: null for none, else an array with the whole match first. Unset
// groups become an empty Value, not empty text.
Value RegExp::execValue(std::u16string_view subject) {
    const Match m = exec(subject);
    if (!m) return Value(null);
    auto out = create<Array>();
    for (const auto& g : m.groups) out->push(g ? Value(*g) : Value());
    out->setDynamic(u"index", Value(m.index));
    out->setDynamic(u"input", Value(subject));
    return Value(out);
}

// Fills in the "$" codes of a replacement. A "$" that starts no known code, or ends the text, is
// kept.
std::u16string RegExp::expand(std::u16string_view r, const Match& m, std::u16string_view subject) {
    std::u16string out;
    const size_t groupCount = m.groups.empty() ? 0 : m.groups.size() - 1;
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    for (size_t i = 0; i < r.size(); ++i) {
        const char16_t c = r[i];
        if (c != u'$' || i + 1 >= r.size()) {
            out.push_back(c);
            continue;
        }
        const char16_t n = r[i + 1];
        if (n == u'$') {
            out.push_back(u'$');
            ++i;
        } else if (n == u'&') {
            out += m.group(0);
            ++i;
        } else if (n == u'`') {
            out.append(subject.substr(0, static_cast<size_t>(m.index)));
            ++i;
        } else if (n == u'\'') {
            out.append(subject.substr(std::min(static_cast<size_t>(m.end), subject.size())));
            ++i;
        } else if (isDigit(n)) {
            size_t number = n - u'0';
            size_t used = 1;
            if (i + 2 < r.size() && isDigit(r[i + 2])) {
                // Two digits win if such a group exists. With 12 groups "$12" is group 12; with 3
                // it is group 1 followed by "2". "$01" is group 1.
                const size_t two = number * 10 + (r[i + 2] - u'0');
                if (two >= 1 && two <= groupCount) number = two, used = 2;
            }
            if (number >= 1 && number <= groupCount) {
                out += m.group(number);
                i += used;
            } else {
                out.push_back(c);  // no such group: the text stays as written
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// copied marks the end of the subject text already dealt with, from the start of the next search;
// they part after an empty match, whose next unit must still be copied. A global "x*" on "ab" with
// "-" gives "-a-b-".
std::u16string RegExp::replaceWith(std::u16string_view subject, const Replacer& replacer) {
    std::u16string out;
    size_t copied = 0;
    size_t from = 0;
    while (from <= subject.size()) {
        const Match m = matchFrom(subject, from);
        if (!m) break;
        out.append(subject.substr(copied, static_cast<size_t>(m.index) - copied));
        out += replacer(m);
        copied = static_cast<size_t>(m.end);
        if (!global_) break;
        // An empty match moves on by one unit so the loop always advances.
        from = m.end == m.index ? static_cast<size_t>(m.end) + 1 : static_cast<size_t>(m.end);
    }
    if (copied < subject.size()) out.append(subject.substr(copied));
    if (global_) lastIndex_ = 0;
    return out;
}

std::u16string RegExp::replace(std::u16string_view subject, std::u16string_view replacement) {
    return replaceWith(subject, [&](const Match& m) { return expand(replacement, m, subject); });
}

// The replacer's text goes in as it is; "$" codes are expanded only in the overload that takes a
// string.
std::u16string RegExp::replace(std::u16string_view subject, const Replacer& replacer) {
    return replaceWith(subject, replacer);
}

// A global pattern yields the whole text of each match and no groups; otherwise the first match
// and its groups, unset ones as empty text. No match gives an empty list.
std::vector<std::u16string> RegExp::match(std::u16string_view subject) {
    std::vector<std::u16string> out;
    if (!global_) {
        const Match m = matchFrom(subject, 0);
        for (size_t g = 0; m && g < m.groups.size(); ++g) out.push_back(m.group(g));
        return out;
    }
    size_t from = 0;
    while (from <= subject.size()) {
        const Match m = matchFrom(subject, from);
        if (!m) break;
        out.push_back(m.group(0));
        from = m.end == m.index ? static_cast<size_t>(m.end) + 1 : static_cast<size_t>(m.end);
    }
    lastIndex_ = 0;
    return out;
}

// Captured groups are put between the pieces and count towards limit. An empty pattern on "ab"
// skips the match at 0, cuts at 1 and gives "a" and "b".
std::vector<std::u16string> RegExp::split(std::u16string_view s, uint32_t limit) const {
    std::vector<std::u16string> out;
    if (limit == 0) return out;
    if (s.empty()) {
        // Empty text gives one empty piece, or none if the pattern matches it.
        if (!matchFrom(s, 0)) out.emplace_back();
        return out;
    }
    size_t p = 0;  // start of the current piece
    size_t q = 0;  // where the next match is looked for
    while (q < s.size()) {
        const Match m = matchFrom(s, q);
        // A match at the very end is no cut, so "$" adds no empty last piece. A separator there is
        // one: "a," split at "," gives "a" and "".
        if (!m || static_cast<size_t>(m.index) >= s.size()) break;
        const auto start = static_cast<size_t>(m.index), end = static_cast<size_t>(m.end);
        if (end == p) {
            // An empty match where the piece starts splits nothing: look one unit further.
            q = start + 1;
            continue;
        }
        out.emplace_back(s.substr(p, start - p));
        if (out.size() >= limit) return out;
        for (size_t g = 1; g < m.groups.size(); ++g) {
            out.push_back(m.group(g));
            if (out.size() >= limit) return out;
        }
        p = end;
        q = end == start ? end + 1 : end;
    }
    // There is room for this piece, as the loop returns once limit is reached.
    out.emplace_back(s.substr(p));
    return out;
}

// Looks from the start whatever the global flag and lastIndex_ say, and changes neither.
int32_t RegExp::search(std::u16string_view subject) const {
    return matchFrom(subject, 0).index;
}

// Flags come out in this fixed order, not as they were given.
std::u16string RegExp::toString() const {
    std::u16string out = u"/" + source_ + u"/";
    if (global_) out += u'g';
    if (ignoreCase_) out += u'i';
    if (multiline_) out += u'm';
    if (dotall_) out += u's';
    if (extended_) out += u'x';
    return out;
}

namespace {
// Runs during static initialization. The flags have getters only, as they are built into the
// compiled pattern; lastIndex alone can be set. Scripts calling "exec" reach execValue().
const auto registration = Registration<RegExp>(u"RegExp", u"Object")
                              .dynamic()
                              .constructor<std::u16string, std::u16string>(u"", u"")
                              .getter(u"source", &RegExp::source)
                              .getter(u"global", &RegExp::global)
                              .getter(u"ignoreCase", &RegExp::ignoreCase)
                              .getter(u"multiline", &RegExp::multiline)
                              .getter(u"dotall", &RegExp::dotall)
                              .getter(u"extended", &RegExp::extended)
                              .accessor(u"lastIndex", &RegExp::lastIndex, &RegExp::setLastIndex)
                              .method(u"exec", &RegExp::execValue)
                              .method(u"test", &RegExp::test);
}  // namespace

}  // namespace flash
