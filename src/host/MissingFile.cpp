/*
 * Loads the list on first use and keeps it in memory; mark and noteFail change it and then write
 * the whole text back. Standard exceptions from reading or writing are swallowed, so the run goes
 * on with the list in memory.
 */
#include "host/MissingFile.h"

#include "flash/core/Utf8.h"
#include "host/CacheFiles.h"

namespace host {

MissingList& MissingFile::list(double nowMs) {
    if (list_) return *list_;
    // Set before the read, so a failed read leaves a usable empty list and is not tried again
    // until forget().
    list_.emplace();
    try {
        if (auto bytes = CacheFiles::read(store_.file(u"missing.txt"))) {
            const std::string text(bytes->begin(), bytes->end());
            *list_ = MissingList::parse(flash::fromUtf8(text), nowMs);
        }
    } catch (const std::exception&) {
    }
    return *list_;
}

void MissingFile::save() {
    if (!list_) return;
    try {
        const std::string text = flash::toUtf8(list_->serialize());
        CacheFiles::writeNow(store_.file(u"missing.txt"),
                             std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const std::exception&) {
    }
}

bool MissingFile::mark(std::u16string_view path, double nowMs) {
    if (!list(nowMs).add(beforeQuery(path), nowMs)) return false;
    save();
    return true;
}

void MissingFile::noteFail(std::u16string_view path, double nowMs) {
    MissingList& missing = list(nowMs);
    const std::u16string entry(beforeQuery(path));
    // failedNow_ stops a repeat in the same run from counting as the second failure, which would
    // turn the note into a listing.
    if (entry.empty() || missing.contains(entry) || failedNow_.count(entry)) return;
    failedNow_.insert(entry);
    missing.noteFailure(entry, nowMs);
    save();
}

bool MissingFile::known(std::u16string_view path) const { return list_ && list_->contains(beforeQuery(path)); }

bool MissingFile::matches(std::u16string_view address, double nowMs) {
    return list(nowMs).matches(beforeQuery(address));
}

}  // namespace host
