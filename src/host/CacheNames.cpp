/*
 * Turns cache keys into file names and addresses into host names, by text work alone, without
 * touching the disk. fileFor joins a folder, the two hashes of the whole key and a cleaned tail:
 * the hashes tell keys apart, while the tail carries a readable piece of the key. hostOf takes the
 * server part out of an address, and hostFilePart makes such a part fit for a file name.
 */
#include "host/CacheNames.h"

#include "flash/core/CaseMapping.h"

namespace host {

namespace {

// Digits come out lowest first and are appended in reverse: 0x1A3 fills buf with 3, a, 1 and
// yields "1a3". The do loop still gives zero one digit, and eight places hold the largest 32-bit
// value.
void appendHex(std::u16string& out, uint32_t v) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    char16_t buf[8];
    int n = 0;
    do {
        buf[n++] = digits[v & 0xF];
        v >>= 4;
    } while (v != 0);
    while (n > 0) out += buf[--n];
}

// The prefix must come in lower case, since only the text is lowered before they are compared.
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return flash::toLowerCase(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

HashPair HashPair::of(std::u16string_view text) {
    HashPair h;
    for (const char16_t c : text) h.add(c);
    return h;
}

std::u16string HashPair::text() const {
    std::u16string out;
    appendHex(out, fnv);
    appendHex(out, djb);
    return out;
}

std::u16string CacheNames::tailOf(std::u16string_view key) {
    // The query is cut before the last slash is sought, or a slash inside it would count as the
    // path's: "a/b.swf?u=x/y" gives "b.swf".
    std::u16string_view t = key.substr(0, key.find_first_of(u"?#"));
    if (const size_t slash = t.rfind(u'/'); slash != std::u16string_view::npos) t = t.substr(slash + 1);
    std::u16string tail(t);
    for (char16_t& c : tail) {
        const bool keep = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          c == u'.' || c == u'_' || c == u'-';
        if (!keep) c = u'_';
    }
    // The end is kept rather than the start, so that a file extension survives.
    if (tail.size() > 40) tail = tail.substr(tail.size() - 40);
    return tail;
}

std::u16string CacheNames::fileFor(std::u16string_view key, std::u16string_view folder) {
    return std::u16string(folder) + u"/" + HashPair::of(key).text() + u"_" + tailOf(key);
}

std::u16string CacheNames::hostOf(std::u16string_view address) {
    size_t start;
    if (startsWithNoCase(address, u"http://")) start = 7;
    else if (startsWithNoCase(address, u"https://")) start = 8;
    else return u"local";
    // The search starts behind the scheme, whose own slashes would otherwise end the host. With no
    // later slash the count is larger than what is left, and substr stops at the end.
    return flash::toLowerCase(address.substr(start, address.find(u'/', start) - start));
}

std::u16string CacheNames::hostFilePart(std::u16string_view host) {
    std::u16string part(host);
    // Upper-case letters become "_" too, so the host should come lower-cased, as hostOf returns
    // it.
    for (char16_t& c : part) {
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
        if (!keep) c = u'_';
    }
    return part;
}

}  // namespace host
