/*
 * Converts bytes to Base64 text and back through 24-bit groups: three bytes on one side, four
 * 6-bit symbols on the other. encode pads a short last group with "=". decode collects symbols in
 * an accumulator, empties it at every fourth one, and settles an incomplete group after the loop.
 */
#include "flash/crypto/Base64.h"

#include "flash/core/Error.h"

namespace flash::crypto {
namespace {

constexpr char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: it returns the symbol's position there, so the two must change
// together.
int valueOf(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

ArgumentError invalid() {
    return ArgumentError(u"Error #2004: One of the parameters is invalid (not Base64 text).", 2004);
}

}  // namespace

std::u16string Base64::encode(std::span<const uint8_t> bytes) {
    std::u16string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The first byte goes on top: 4D 61 6E gives the positions 19, 22, 5, 46, which is "TWFu".
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest) {
        // Missing bytes count as zero bits: a single 4D gives 19 and 16, then two pads, "TQ==".
        const uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : u'=');
        out.push_back(u'=');
    }
    return out;
}

std::vector<uint8_t> Base64::decode(std::u16string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int count = 0;    // symbols in the current group
    int padding = 0;  // "=" seen; only more "=" and blanks may follow
    for (char16_t c : text) {
        if (isSpace(c)) continue;
        if (c == u'=') {
            // count is back at 0 after a full group, so "=" is refused there as well as after a
            // single symbol.
            if (count < 2) throw invalid();
            ++padding;
            if (count + padding > 4) throw invalid();
            continue;
        }
        if (padding) throw invalid();
        const int v = valueOf(c);
        if (v < 0) throw invalid();
        // Holds at most 24 bits, because the fourth symbol empties it.
        acc = acc << 6 | uint32_t(v);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(acc >> 16));
            out.push_back(static_cast<uint8_t>(acc >> 8));
            out.push_back(static_cast<uint8_t>(acc));
            acc = 0;
            count = 0;
        }
    }
    // One symbol carries 6 bits, too few for a byte.
    if (count == 1) throw invalid();
    // Padding may be absent but not partial: "TQ" and "TQ==" pass, "TQ=" throws.
    if (padding && count + padding != 4) throw invalid();
    if (count == 2) {
        // Two symbols are 12 bits, one byte and 4 spare bits that are dropped; three are 18 bits,
        // two bytes and 2 spare.
        out.push_back(static_cast<uint8_t>(acc >> 4));
    } else if (count == 3) {
        out.push_back(static_cast<uint8_t>(acc >> 10));
        out.push_back(static_cast<uint8_t>(acc >> 2));
    }
    return out;
}

}  // namespace flash::crypto
