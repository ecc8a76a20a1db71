#include "manager/MaskedWordList.h"

#include <algorithm>

#include "flash/core/CaseMapping.h"

namespace manager {

namespace {
constexpr uint32_t NONE = UINT32_MAX;
constexpr std::u16string_view kMeranus = u"meranus";
}  // namespace

// One masking pass over one text. The automaton's hits are positions in the text as it stood at
// the last scan; masks of entries without mask units are kept aside in those positions, since no
// later entry of that kind can match across them. An entry with mask units, once anything was
// masked, is searched for in the text itself, as it stands, and the rest is scanned again.
class MaskedWordList::Pass {
public:
    Pass(const MaskedWordList& list, std::u16string_view text, const Rules& rules, const DrawMask& draw)
        : list_(list), rules_(rules), draw_(draw), text_(text), lower_(flash::toLowerCase(text)) {
        rescan(0);
    }

    std::optional<std::u16string> run() {
        uint32_t from = 0;  // the entries below are done
        size_t nextMaskable = 0;
        for (;;) {
            uint32_t entry = next_ < hits_.size() ? hits_[next_].entry : NONE;
            if (anyMask_) {
                const auto& maskable = list_.maskable_;
                while (nextMaskable < maskable.size() && maskable[nextMaskable] < from) ++nextMaskable;
                if (nextMaskable < maskable.size()) entry = std::min(entry, maskable[nextMaskable]);
            }
            if (entry == NONE) break;
            if (anyMask_ && list_.isMaskable_[entry])
                searchText(entry);
            else
                maskHits(entry);
            from = entry + 1;
        }
        if (!changed_) return std::nullopt;
        applyPending();
        return std::move(text_);
    }

private:
    struct Pending {
        uint32_t start;
        uint32_t length;
        std::u16string mask;
    };

    void rescan(uint32_t from) {
        hits_.clear();
        list_.matcher_.findAll(lower_, hits_);
        std::erase_if(hits_, [from](const WordMatcher::Hit& h) { return h.entry < from; });
        std::sort(hits_.begin(), hits_.end(), [](const WordMatcher::Hit& a, const WordMatcher::Hit& b) {
            return a.entry != b.entry ? a.entry < b.entry : a.start < b.start;
        });
        next_ = 0;
        masked_.assign(lower_.size(), false);
    }

    // Puts the masks kept aside into the text; true when there were any.
    bool applyPending() {
        if (pending_.empty()) return false;
        std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.start < b.start; });
        std::u16string text, lower;
        size_t at = 0;
        for (const Pending& p : pending_) {
            text.append(text_, at, p.start - at).append(p.mask);
            lower.append(lower_, at, p.start - at).append(p.mask);
            at = p.start + p.length;
        }
        text.append(text_, at);
        lower.append(lower_, at);
        text_ = std::move(text);
        lower_ = std::move(lower);
        pending_.clear();
        masked_.assign(lower_.size(), false);
        return true;
    }

    bool maskedIn(size_t begin, size_t end) const {
        return std::any_of(masked_.begin() + static_cast<ptrdiff_t>(begin),
                           masked_.begin() + static_cast<ptrdiff_t>(std::min(end, masked_.size())),
                           [](bool m) { return m; });
    }

    // Stops the entry: the occurrence lies three units into "meranus", or the entry holds an ignore key.
    bool stops(uint32_t entry, size_t start) const {
        if (rules_.sparesMeranus && start >= 3 && lower_.compare(start - 3, kMeranus.size(), kMeranus) == 0 &&
            !maskedIn(start - 3, start + 4))
            return true;
        if (!rules_.ignoreKeys) return false;
        const std::u16string& word = list_.entries_[entry];
        return std::any_of(rules_.ignoreKeys->begin(), rules_.ignoreKeys->end(),
                           [&](const std::u16string& key) { return word.find(key) != std::u16string::npos; });
    }

    void maskHits(uint32_t entry) {
        const auto length = static_cast<uint32_t>(list_.entries_[entry].size());
        bool stopped = false;
        for (; next_ < hits_.size() && hits_[next_].entry == entry; ++next_) {
            const uint32_t start = hits_[next_].start;
            if (stopped || maskedIn(start, start + length)) continue;
            if (stops(entry, start)) {
                stopped = true;
                continue;
            }
            std::fill_n(masked_.begin() + start, length, true);
            pending_.push_back({start, length, draw_(length)});
            anyMask_ = changed_ = true;
        }
    }

    void searchText(uint32_t entry) {
        const bool rebased = applyPending();
        const std::u16string& word = list_.entries_[entry];
        bool masked = false;
        for (size_t at = lower_.find(word); at != std::u16string::npos; ) {
            if (stops(entry, at)) break;
            const std::u16string mask = draw_(word.size());
            text_.replace(at, word.size(), mask);
            lower_.replace(at, word.size(), mask);
            masked = true;
            at = lower_.find(word, at + mask.size());
        }
        changed_ = changed_ || masked;
        if (rebased || masked) {
            rescan(entry + 1);
            return;
        }
        while (next_ < hits_.size() && hits_[next_].entry == entry) ++next_;
    }

    const MaskedWordList& list_;
    const Rules& rules_;
    const DrawMask& draw_;
    std::u16string text_;
    std::u16string lower_;
    std::vector<WordMatcher::Hit> hits_;  // by entry, then start; the entries still to do
    size_t next_ = 0;
    std::vector<bool> masked_;  // units under a mask kept aside
    std::vector<Pending> pending_;
    bool anyMask_ = false;
    bool changed_ = false;
};

MaskedWordList::MaskedWordList(std::vector<std::u16string> entries, std::u16string_view maskUnits)
    : entries_(std::move(entries)), isMaskable_(entries_.size(), false), matcher_(entries_) {
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].find_first_of(maskUnits) == std::u16string::npos) continue;
        isMaskable_[i] = true;
        maskable_.push_back(i);
    }
}

std::optional<std::u16string> MaskedWordList::mask(std::u16string_view text, const Rules& rules,
                                                   const DrawMask& draw) const {
    if (entries_.empty()) return std::nullopt;
    return Pass(*this, text, rules, draw).run();
}

}  // namespace manager
