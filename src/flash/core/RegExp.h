// A regular expression in the runtime's syntax over 16-bit texts, with a match limit.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flash/core/Object.h"

namespace flash {

class RegExp : public Object {
public:
    // Work allowed per match before it fails with an Error (hostile patterns must not hang).
    static constexpr uint32_t MATCH_LIMIT = 1'000'000;
    static constexpr uint32_t DEPTH_LIMIT = 10'000;

    struct Match {
        int32_t index = -1;  // -1: no match
        int32_t end = -1;
        // Group 0 is the whole match; groups that took no part are empty optionals.
        std::vector<std::optional<std::u16string>> groups;
        explicit operator bool() const { return index >= 0; }
        // A group's text, "" when it is unset or out of range.
        std::u16string group(size_t n) const;
    };
    using Replacer = std::function<std::u16string(const Match&)>;

    // Flags: any of g (global), i (ignore case), m (multiline), s (dot matches newline) and
    // x (extended); other letters are ignored. A pattern that does not compile -> SyntaxError.
    explicit RegExp(std::u16string source = u"", std::u16string_view flags = u"");
    ~RegExp() override;

    const std::u16string& source() const { return source_; }
    bool global() const { return global_; }
    bool ignoreCase() const { return ignoreCase_; }
    bool multiline() const { return multiline_; }
    bool dotall() const { return dotall_; }
    bool extended() const { return extended_; }
    int32_t lastIndex() const { return lastIndex_; }
    void setLastIndex(int32_t index) { lastIndex_ = index; }

    // Global: from lastIndex, which moves past the match (back to 0 when none); else from 0.
    Match exec(std::u16string_view subject);
    bool test(std::u16string_view subject);
    // The first match at or after `from`; lastIndex is neither read nor changed.
    Match matchFrom(std::u16string_view subject, size_t from) const;
    // exec as the runtime answers it: an Array of the groups with "index" and "input", or null.
    Value execValue(std::u16string_view subject);

    // Every match when global (lastIndex ends at 0), else the first.
    std::u16string replace(std::u16string_view subject, std::u16string_view replacement);
    std::u16string replace(std::u16string_view subject, const Replacer& replacer);
    // Global: every whole match; otherwise the first match's groups ("" for unset ones).
    std::vector<std::u16string> match(std::u16string_view subject);
    std::vector<std::u16string> split(std::u16string_view subject, uint32_t limit = UINT32_MAX) const;
    int32_t search(std::u16string_view subject) const;

    // The replacement text of one match: $1..$99 (two digits when that group exists), $&, $$, $`, $'.
    static std::u16string expand(std::u16string_view replacement, const Match& m, std::u16string_view subject);

    std::u16string toString() const override;

private:
    struct Code;
    std::u16string replaceWith(std::u16string_view subject, const Replacer& replacer);

    std::u16string source_;
    bool global_ = false, ignoreCase_ = false, multiline_ = false, dotall_ = false, extended_ = false;
    int32_t lastIndex_ = 0;
    std::shared_ptr<const Code> code_;
};

}  // namespace flash
