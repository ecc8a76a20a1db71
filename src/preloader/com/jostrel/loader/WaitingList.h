// One waiting list of the download queue: requests in pick order (highest priority first, among
// equal priorities the newest first), found by url and by priority without walking the list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/jostrel/loader/data/LoaderInfo.h"

namespace com::jostrel::loader {

class WaitingList {
public:
    using Info = std::shared_ptr<data::LoaderInfo>;

    // The request takes its place by its priority, id and url as they are now.
    void add(const Info& info);
    // False when the request does not wait here.
    bool remove(const data::LoaderInfo* info);
    bool contains(const data::LoaderInfo* info) const { return where_.count(info) != 0; }
    bool empty() const { return order_.empty(); }
    size_t size() const { return order_.size(); }

    // The request that is picked next; none when the list is empty.
    Info head() const;
    bool hasPriority(int32_t priority) const { return byPriority_.count(priority) != 0; }
    bool hasUrl(const std::u16string& url) const { return byUrl_.count(url) != 0; }
    // The requests waiting for the url, in pick order.
    std::vector<Info> withUrl(const std::u16string& url) const;
    // Every request, in pick order.
    std::vector<Info> inPickOrder() const;
    // True when a is picked before b; both wait here.
    bool precedes(const data::LoaderInfo* a, const data::LoaderInfo* b) const;

private:
    struct Key {
        int32_t priority;
        int32_t id;
        const data::LoaderInfo* info;
        bool operator<(const Key& o) const {
            if (priority != o.priority) return priority > o.priority;
            if (id != o.id) return id > o.id;
            return info < o.info;
        }
    };
    struct Place {
        Key key;
        std::u16string url;
    };

    std::map<Key, Info> order_;
    std::unordered_map<const data::LoaderInfo*, Place> where_;
    std::unordered_map<std::u16string, std::set<Key>> byUrl_;
    std::unordered_map<int32_t, size_t> byPriority_;
};

}  // namespace com::jostrel::loader
