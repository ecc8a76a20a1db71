#include "edition/ResetRegistry.h"

#include <map>

namespace edition {
namespace {

struct Resets {
    std::map<uint64_t, ResetRegistry::Reset> byId;  // ids grow, so this is registration order
    uint64_t next = 1;
};

Resets& resets() {
    static Resets r;
    return r;
}

void removeReset(uint64_t id) {
    if (id) resets().byId.erase(id);
}

}  // namespace

ResetRegistry::Entry& ResetRegistry::Entry::operator=(Entry&& other) noexcept {
    if (this != &other) {
        removeReset(id_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

ResetRegistry::Entry::~Entry() {
    removeReset(id_);
}

ResetRegistry::Entry ResetRegistry::add(Reset reset) {
    auto& r = resets();
    const uint64_t id = r.next++;
    r.byId.emplace(id, std::move(reset));
    return Entry(id);
}

void ResetRegistry::resetAll() {
    // A reset may add or remove entries (a singleton's destructor drops its own statics), so walk
    // by id instead of holding an iterator across the call.
    uint64_t last = 0;
    for (;;) {
        auto& r = resets();
        auto it = r.byId.upper_bound(last);
        if (it == r.byId.end()) return;
        last = it->first;
        Reset copy = it->second;
        copy();
    }
}

}  // namespace edition
