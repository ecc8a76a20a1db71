/*
 * Builds the cache keys for an address and its query text, or returns nothing when the address
 * does not qualify. The functions hold no state, and the caller decides the order: md5Key() or
 * ttlKey() first, then hashKey(), told whether a key already exists. The first two keep the query
 * in the key, while the hash key drops it.
 */
#include "com/jostrel/loaderii/CacheKeys.h"

#include "com/jostrel/ui/ComponentSetting.h"
#include "flash/core/CaseMapping.h"

namespace com::jostrel::loaderii {
namespace {

std::u16string withQuery(std::u16string key, std::u16string_view query) {
    if (!query.empty()) {
        key += u'?';
        key += query;
    }
    return key;
}

bool endsWith(std::u16string_view s, std::u16string_view end) {
    // The length test must come first, or the unsigned subtraction would wrap for a short text.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isLetterOrDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

constexpr std::u16string_view kRnd = u"rnd";

}  // namespace

std::u16string CacheKeys::withoutQuery(std::u16string_view address) {
    // Without a "?" find() gives npos, and substr() then takes the whole address.
    return std::u16string(address.substr(0, address.find(u'?')));
}

std::optional<std::u16string> CacheKeys::md5Key(std::u16string_view md5, std::u16string_view address,
                                                std::u16string_view query) {
    if (md5.empty() || md5 == ui::ComponentSetting::NO_MD5) return std::nullopt;
    return withQuery(std::u16string(md5) + u"|" + std::u16string(address), query);
}

std::optional<std::u16string> CacheKeys::ttlKey(std::u16string_view prefix, std::u16string_view address,
                                                std::u16string_view query) {
    if (query.find(kRnd) != std::u16string_view::npos) return std::nullopt;
    // Lower case is used only to compare the ending, so "A.PNG" qualifies but its key keeps the
    // capitals.
    const std::u16string path = flash::asciiLowered(withoutQuery(address));
    for (std::u16string_view ext : {u".bswf", u".swf", u".png", u".jpg"})
        if (endsWith(path, ext)) return withQuery(std::u16string(prefix) + std::u16string(address), query);
    return std::nullopt;
}

bool CacheKeys::namesItsVersion(std::u16string_view address) {
    const std::u16string path = withoutQuery(address);
    const size_t dot = path.rfind(u'.');
    // Eight digits and the underscore need nine characters before the dot. In "a_0123abcd.png" the
    // dot is at 10, the digits fill 2 to 9 and the underscore is at 1.
    if (dot == std::u16string::npos || dot + 1 == path.size() || dot < 9) return false;
    for (size_t i = dot + 1; i < path.size(); ++i)
        if (!isLetterOrDigit(path[i])) return false;
    for (size_t i = dot - 8; i < dot; ++i)
        if (!isHexDigit(path[i])) return false;
    return path[dot - 9] == u'_';
}

std::optional<std::u16string> CacheKeys::hashKey(std::u16string_view address, std::u16string_view query, bool haveKey) {
    const bool rnd = address.find(kRnd) != std::u16string_view::npos || query.find(kRnd) != std::u16string_view::npos;
    // An existing key stands unless "rnd" occurs in the address or query, since a changing value
    // there would give a new key for each request.
    if (haveKey && !rnd) return std::nullopt;
    if (!namesItsVersion(address)) return std::nullopt;
    // Leaving the query out lets "a_0123abcd.png?rnd=1" and "a_0123abcd.png?rnd=2" share one
    // entry; the digits in the name tell versions apart.
    return u"hash|" + withoutQuery(address);
}

}  // namespace com::jostrel::loaderii
