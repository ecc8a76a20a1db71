// The addresses missing on the server, each with the time it was listed, and the text of "missing.txt".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "flash/core/TextMap.h"

namespace host {

class MissingList {
public:
    static constexpr double LIFETIME_MS = 86400000;  // an entry lives one day
    static constexpr std::u16string_view FAIL_NOTE = u"falha1|";

    // Lines of "<entry>\t<time>" joined by "\n"; entries a day old or more are dropped, a later line
    // for the same entry wins, and a line without an entry or with a time that is not a number is skipped.
    static MissingList parse(std::u16string_view text, double nowMs);
    std::u16string serialize() const;

    bool contains(std::u16string_view entry) const { return entries_.find(entry) != entries_.end(); }
    // Lists the entry unless it is there already; true when the list changed.
    bool add(std::u16string_view entry, double nowMs);
    // A first failure leaves a note; a failure while the note lives lists the entry itself.
    void noteFailure(std::u16string_view entry, double nowMs);
    // The key itself is listed, or a relative entry (no "://") that is shorter than the key ends it.
    bool matches(std::u16string_view key) const;
    size_t size() const { return entries_.size(); }

private:
    flash::TextMap<double> entries_;
};

// The text before the first "?": how the queue's paths become entries and keys.
inline std::u16string_view beforeQuery(std::u16string_view path) { return path.substr(0, path.find(u'?')); }

}  // namespace host
