// A movie as read from its bytes or about to be written: the headers and the tags in file order.
#pragma once
#include <string>
#include <vector>

#include "flash/swf/MovieHeader.h"
#include "flash/swf/Tags.h"

namespace flash::swf {

struct Movie {
    MovieHeader header;
    std::vector<Tag> tags;  // without the closing End tag
    // Where reading stopped before the end (the tag, its offset, what was cut); empty when whole.
    std::u16string damage;

    // The first tag of a kind at the top level, or none.
    template <class T>
    const T* find() const {
        for (const auto& t : tags)
            if (const auto* v = std::get_if<T>(&t)) return v;
        return nullptr;
    }
    bool operator==(const Movie&) const = default;
};

}  // namespace flash::swf
