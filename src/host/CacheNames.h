// Names in the host's file cache: hashed file names for cache keys, and the server part of an address.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

// Two deterministic 32-bit hashes, an FNV-1a and a djb2-type sum, over the 16-bit units of a key.
struct HashPair {
    uint32_t fnv = 2166136261u;
    uint32_t djb = 5381u;

    void add(uint32_t unit) {
        fnv = (fnv ^ unit) * 16777619u;
        djb = djb * 33u + unit;
    }
    static HashPair of(std::u16string_view text);
    // Both in lower-case hexadecimal without leading zeros, the second right after the first.
    std::u16string text() const;
};

struct CacheNames {
    // "<folder>/<hash pair>_<tail>": the only way a key becomes a file name, so that no key text can
    // name a place outside its folder. The tail is the key's last path piece without query or
    // fragment, every character other than A-Z, a-z, 0-9, ".", "_" and "-" made "_", at most its
    // last 40 characters.
    static std::u16string fileFor(std::u16string_view key, std::u16string_view folder = u"dl");
    static std::u16string tailOf(std::u16string_view key);
    // The host (and port) of an http or https address, lower-cased; "local" for anything else.
    static std::u16string hostOf(std::u16string_view address);
    // The host part as it stands in a file name: characters other than a-z, 0-9, "." and "-" made "_".
    static std::u16string hostFilePart(std::u16string_view host);
};

}  // namespace host
