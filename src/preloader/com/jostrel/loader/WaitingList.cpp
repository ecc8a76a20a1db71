/*
 * Keeps one set of requests under four indexes that add and remove change together: pick order,
 * place by pointer, url and priority count. Each request's key and url are recorded on entry, and
 * removal works from that record, not from the request's current values.
 */
#include "com/jostrel/loader/WaitingList.h"

namespace com::jostrel::loader {

void WaitingList::add(const Info& info) {
    if (!info || contains(info.get())) return;
    // Priorities and ids sort downwards: priority 5 id 9 comes before priority 5 id 1, and both
    // before priority 2 id 20.
    const Key key{info->priority, info->id(), info.get()};
    std::u16string url = info->url();
    order_.emplace(key, info);
    byUrl_[url].insert(key);
    ++byPriority_[key.priority];
    where_.emplace(info.get(), Place{key, std::move(url)});
}

bool WaitingList::remove(const data::LoaderInfo* info) {
    const auto at = where_.find(info);
    if (at == where_.end()) return false;
    // Moved out before the erase, since the key and url are still needed to clear the other
    // indexes.
    const Place place = std::move(at->second);
    where_.erase(at);
    if (const auto sharers = byUrl_.find(place.url); sharers != byUrl_.end()) {
        sharers->second.erase(place.key);
        if (sharers->second.empty()) byUrl_.erase(sharers);
    }
    if (const auto count = byPriority_.find(place.key.priority); count != byPriority_.end() && --count->second == 0)
        byPriority_.erase(count);
    // This may release the last reference to the request, so the caller's pointer may be dead
    // afterwards.
    order_.erase(place.key);
    return true;
}

WaitingList::Info WaitingList::head() const {
    return order_.empty() ? nullptr : order_.begin()->second;
}

std::vector<WaitingList::Info> WaitingList::withUrl(const std::u16string& url) const {
    std::vector<Info> out;
    const auto sharers = byUrl_.find(url);
    if (sharers == byUrl_.end()) return out;
    out.reserve(sharers->second.size());
    for (const Key& key : sharers->second) out.push_back(order_.at(key));
    return out;
}

std::vector<WaitingList::Info> WaitingList::inPickOrder() const {
    std::vector<Info> out;
    out.reserve(order_.size());
    for (const auto& [key, info] : order_) out.push_back(info);
    return out;
}

bool WaitingList::precedes(const data::LoaderInfo* a, const data::LoaderInfo* b) const {
    // Throws std::out_of_range if either request is not waiting here.
    return where_.at(a).key < where_.at(b).key;
}

}  // namespace com::jostrel::loader
