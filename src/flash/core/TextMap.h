// Hash maps keyed by 16-bit texts that look up by view, without building a key per lookup.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace flash {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
};

template <class T>
using TextMap = std::unordered_map<std::u16string, T, TextHash, std::equal_to<>>;

}  // namespace flash
