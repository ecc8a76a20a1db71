// Test oracle: the word filter written the plain way, one search per listed word and occurrence,
// for the tests, the benchmark and the fuzz target to hold the one-scan filter against.
#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "com/jostrel/utils/StringUtils.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/Math.h"

namespace naive_filter {

inline const std::u16string kReplaceWord = u"~!@#$@#$%~!@#$@#%^&@~!@#$@##$%*~!@#$$@#%^&@~!@#$@#@#";

struct Lists {
    std::vector<std::u16string> channelWords;  // as looked up, case kept
    // The order counts: a word masked for an earlier entry can no longer be found by a later one.
    std::vector<std::u16string> chatAndAgent;  // the chat words, then the agent words
    std::vector<std::u16string> names;
    bool filterTrim = false;
    bool sparesMeranus = true;
    bool hasIgnoreList = true;
};

// The start k runs from 0 to 13, the two ends half as likely as the values between. substr stops
// at the end of the mask text, so the mask of a very long word can be shorter than the word.
inline std::u16string drawMask(size_t length) {
    const auto k = static_cast<size_t>(flash::Math::round(flash::Math::random() * 13));
    return kReplaceWord.substr(k, length);
}

// Masks a channel word only if its first occurrence stands directly in square brackets; in "ab
// [ab]" the first ab is bare, so the text stays. An empty optional means nothing changed, which
// filterWrod needs to know.
inline std::optional<std::u16string> formatChannelWords(std::u16string text, const Lists& lists) {
    if (text.empty()) return std::nullopt;
    bool changed = false;
    for (const auto& word : lists.channelWords) {
        if (word.empty()) continue;
        const size_t at = text.find(word);
        if (at == std::u16string::npos || at < 1 || text[at - 1] != u'[') continue;
        if (at + word.size() >= text.size() || text[at + word.size()] != u']') continue;
        text = text.substr(0, at) + drawMask(word.size()) + text.substr(at + word.size());
        changed = true;
    }
    if (!changed) return std::nullopt;
    return text;
}

// Searches a lower-case copy but edits the text as well. Both get the same mask at the same place,
// so offsets found in one hold in the other. List words are compared as they stand, so an entry
// with capitals is never found.
inline std::optional<std::u16string> formatForbiddenWords(std::u16string text, const std::vector<std::u16string>& list,
                                                         bool sparesMeranus, const std::vector<std::u16string>* ignore) {
    std::u16string lower = flash::toLowerCase(text);
    bool changed = false;
    for (const auto& word : list) {
        if (word.empty()) continue;
        size_t pos = 0;
        for (;;) {
            const size_t at = lower.find(word, pos);
            if (at == std::u16string::npos) break;
            // Applies when the hit starts three units into "meranus". It ends the search for this
            // word, so later occurrences of the word stay too.
            if (sparesMeranus && at >= 3 && lower.substr(at - 3, 7) == u"meranus") break;
            // Looks at the listed word, not at the text around the hit: a word that contains an
            // ignore key is left alone everywhere.
            if (ignore && std::any_of(ignore->begin(), ignore->end(),
                                      [&](const std::u16string& key) { return word.find(key) != std::u16string::npos; }))
                break;
            const std::u16string mask = drawMask(word.size());
            text = text.substr(0, at) + mask + text.substr(at + word.size());
            lower = lower.substr(0, at) + mask + lower.substr(at + word.size());
            // Searching goes on behind the mask, which may be shorter than the word, so this word
            // is not sought inside its own mask.
            pos = at + mask.size();
            changed = true;
        }
    }
    if (!changed) return std::nullopt;
    return text;
}

// Runs the channel words, then chat and agent words, then names, each on the last changed text.
// The ignore list counts only for names, and only if no earlier pass changed anything. Without a
// hit the input comes back untrimmed: " hi " keeps its spaces, while one masked word returns the
// trimmed text.
inline std::u16string filterWrod(const std::u16string& s, const Lists& lists,
                                 const std::vector<std::u16string>* ignore = nullptr) {
    using com::jostrel::utils::StringUtils;
    const std::u16string t = lists.filterTrim ? StringUtils::trimAll(s) : StringUtils::trim(s);
    const auto c = formatChannelWords(t, lists);
    const auto a = formatForbiddenWords(c ? *c : t, lists.chatAndAgent, lists.sparesMeranus, nullptr);
    std::optional<std::u16string> b;
    if (a)
        b = formatForbiddenWords(*a, lists.names, lists.sparesMeranus, nullptr);
    else if (c)
        b = formatForbiddenWords(*c, lists.names, lists.sparesMeranus, nullptr);
    else
        b = formatForbiddenWords(t, lists.names, lists.sparesMeranus, lists.hasIgnoreList ? ignore : nullptr);
    return b ? *b : a ? *a : c ? *c : s;
}

}  // namespace naive_filter
