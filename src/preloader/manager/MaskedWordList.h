// A list of words that the word filter masks, with the automaton that finds all of them in one
// scan of a text, and the masking pass that gives the same result as searching word by word.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/WordMatcher.h"

namespace manager {

class MaskedWordList {
public:
    // A mask of at most `length` units; drawn once per masked occurrence, in the order of the
    // word-by-word search (by entry, then by position).
    using DrawMask = std::function<std::u16string(size_t length)>;

    struct Rules {
        // An occurrence three units into "meranus" ends its entry's masking.
        bool sparesMeranus = false;
        // An entry that holds any of these keys is not masked.
        const std::vector<std::u16string>* ignoreKeys = nullptr;
    };

    MaskedWordList() = default;
    // maskUnits: every unit that a mask can hold; entries made of none of them can never be found
    // inside a mask, which lets the pass keep to one scan.
    MaskedWordList(std::vector<std::u16string> entries, std::u16string_view maskUnits);

    bool empty() const { return entries_.empty(); }
    // True when the text holds any non-empty entry.
    bool foundIn(std::u16string_view text) const { return matcher_.containsAny(text); }

    // For each entry in list order, each occurrence in the lower-cased text from left to right is
    // replaced by a mask, the search going on behind it; nothing when nothing was masked.
    std::optional<std::u16string> mask(std::u16string_view text, const Rules& rules, const DrawMask& draw) const;

private:
    class Pass;

    std::vector<std::u16string> entries_;
    std::vector<uint32_t> maskable_;  // entries that hold a mask unit, ascending
    std::vector<bool> isMaskable_;
    WordMatcher matcher_;
};

}  // namespace manager
