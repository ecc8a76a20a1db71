// The run's view of "missing.txt": the list read from the store on first use, the failures this
// run has noted, and every change written back at once.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "host/CacheStore.h"
#include "host/MissingList.h"

namespace host {

class MissingFile {
public:
    explicit MissingFile(const CacheStore& store) : store_(store) {}

    // Lists a path (its query cut); true when the list changed.
    bool mark(std::u16string_view path, double nowMs);
    // A final failure of a path, noted once a run (MissingList::noteFailure).
    void noteFail(std::u16string_view path, double nowMs);
    // The path itself is listed, without reading the list when no one has yet.
    bool known(std::u16string_view path) const;
    // The address's key matches the list (MissingList::matches).
    bool matches(std::u16string_view address, double nowMs);
    // Forgets the list read, so that the next use reads the store again.
    void forget() { list_.reset(); }

private:
    MissingList& list(double nowMs);
    void save();

    const CacheStore& store_;
    std::optional<MissingList> list_;
    std::unordered_set<std::u16string> failedNow_;
};

}  // namespace host
