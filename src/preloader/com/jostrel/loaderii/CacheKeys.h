// The texts under which the fetcher addresses the host's file cache: a known md5, a kept-for-days
// "ttl" key for pictures and movies, or a "hash|" key for file names that carry their own version.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace com::jostrel::loaderii {

class CacheKeys {
public:
    CacheKeys() = delete;

    // The address up to its first "?".
    static std::u16string withoutQuery(std::u16string_view address);
    // md5 "|" address ["?" query]; none for an empty md5 or the no-md5 marker.
    static std::optional<std::u16string> md5Key(std::u16string_view md5, std::u16string_view address,
                                                std::u16string_view query);
    // prefix address ["?" query] for ".bswf", ".swf", ".png" and ".jpg" addresses whose query holds no "rnd".
    static std::optional<std::u16string> ttlKey(std::u16string_view prefix, std::u16string_view address,
                                                std::u16string_view query);
    // "hash|" and the address without query, for a file name ending "_", eight hexadecimal digits,
    // "." and an extension of letters or digits; only when no key was formed or "rnd" is in play.
    static std::optional<std::u16string> hashKey(std::u16string_view address, std::u16string_view query, bool haveKey);
    static bool namesItsVersion(std::u16string_view address);
};

}  // namespace com::jostrel::loaderii
