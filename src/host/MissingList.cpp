#include "host/MissingList.h"

#include <cmath>

#include "flash/core/Date.h"
#include "flash/core/NumberText.h"

namespace host {

MissingList MissingList::parse(std::u16string_view text, double nowMs) {
    MissingList list;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t tab = line.find(u'\t');
        if (tab == std::u16string_view::npos || tab == 0) continue;
        const std::u16string_view timeText = line.substr(tab + 1);
        if (timeText.empty()) continue;  // an empty text reads as 0, which is not a time
        // A time no date can hold (a damaged file) is no time: it would not even write back.
        const double time = flash::Date::timeClip(flash::stringToNumber(timeText));
        if (std::isnan(time)) continue;
        if (nowMs - time < LIFETIME_MS) list.entries_[std::u16string(line.substr(0, tab))] = time;
    }
    return list;
}

std::u16string MissingList::serialize() const {
    std::u16string text;
    bool first = true;
    for (const auto& [entry, time] : entries_) {
        if (!first) text += u'\n';
        first = false;
        text += entry;
        text += u'\t';
        text += flash::intToString(static_cast<int64_t>(time));
    }
    return text;
}

bool MissingList::add(std::u16string_view entry, double nowMs) {
    // An empty entry would end every address and make the whole server missing.
    if (entry.empty()) return false;
    return entries_.try_emplace(std::u16string(entry), nowMs).second;
}

void MissingList::noteFailure(std::u16string_view entry, double nowMs) {
    if (entry.empty()) return;
    const std::u16string note = std::u16string(FAIL_NOTE) + std::u16string(entry);
    if (auto it = entries_.find(note); it != entries_.end()) {
        entries_.erase(it);
        entries_[std::u16string(entry)] = nowMs;
    } else {
        entries_[note] = nowMs;
    }
}

bool MissingList::matches(std::u16string_view key) const {
    if (contains(key)) return true;
    for (const auto& [entry, time] : entries_) {
        if (entry.size() >= key.size() || entry.find(u"://") != std::u16string::npos) continue;
        if (key.substr(key.size() - entry.size()) == entry) return true;
    }
    return false;
}

}  // namespace host
