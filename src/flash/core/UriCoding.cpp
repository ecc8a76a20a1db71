/*
 * Turns 16-bit texts into percent-escaped ones and back, in two families that share only the hex
 * helpers. The four URI functions go through encode and decode, which work on UTF-8 bytes and
 * throw a URIError naming the calling function; the keep set is what separates the whole-URI forms
 * from the component forms. escape and unescape work on single 16-bit units instead and never
 * throw for malformed text.
 */
#include "flash/core/UriCoding.h"

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"

namespace flash {
namespace {

constexpr char16_t kHex[] = u"0123456789ABCDEF";
constexpr std::u16string_view kUriReserved = u";/?:@&=+$,#";

// ASCII ranges only, so an accented letter counts as a character to escape.
bool isAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isUnreserved(char16_t c) {
    return isAlnum(c) || std::u16string_view(u"-_.!~*'()").find(c) != std::u16string_view::npos;
}

URIError badUri(const char16_t* function) {
    return URIError(u"Error #1052: Invalid URI passed to " + std::u16string(function) + u" function.", 1052);
}

// Copies unreserved characters and those in keep, and escapes the UTF-8 bytes of the rest. "%" is
// in neither set, so text that is already escaped gets escaped again: "%2F" becomes "%252F".
std::u16string encode(std::u16string_view s, std::u16string_view keep, const char16_t* function) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (isUnreserved(c) || keep.find(c) != std::u16string_view::npos) {
            out.push_back(c);
            continue;
        }
        const char32_t cp = codePointAt(s, i);
        if (isSurrogate(cp)) throw badUri(function);  // a lone surrogate has no UTF-8 form
        // The code point came from a surrogate pair, so its second unit is skipped too. D83D DE00
        // is U+1F600 and gives "%F0%9F%98%80".
        if (cp >= 0x10000) ++i;
        std::string bytes;
        appendUtf8(bytes, cp);
        for (const char b : bytes) appendPercentEscape(out, static_cast<unsigned char>(b));
    }
    return out;
}

// The byte of the escape "%XX" at i, or -1.
int escapedByte(std::u16string_view s, size_t i) {
    // The length test comes first, so decode may ask for an index past the end and simply get -1.
    if (i + 2 >= s.size() || s[i] != u'%') return -1;
    const int hi = hexDigitValue(s[i + 1]), lo = hexDigitValue(s[i + 2]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

std::u16string decode(std::u16string_view s, std::u16string_view keep, const char16_t* function) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'%') {
            out.push_back(s[i]);
            continue;
        }
        const int b0 = escapedByte(s, i);
        if (b0 < 0) throw badUri(function);
        if (b0 < 0x80) {
            const auto c = static_cast<char16_t>(b0);
            // An escape of a kept character is copied as written, so decodeURI leaves "%2F"
            // distinct from a plain "/".
            if (keep.find(c) != std::u16string_view::npos)
                out.append(s.substr(i, 3));
            else
                out.push_back(c);
            i += 2;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t minimum;
        // The lead byte tells how many continuation bytes follow, gives the top bits of the code
        // point, and sets the smallest value that needs this length.
        if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F, minimum = 0x80;
        else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F, minimum = 0x800;
        else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07, minimum = 0x10000;
        else throw badUri(function);
        size_t j = i + 3;
        for (int k = 0; k < extra; ++k, j += 3) {
            const int b = escapedByte(s, j);
            if (b < 0 || (b & 0xC0) != 0x80) throw badUri(function);
            // Each continuation byte adds six bits: "%C3%A9" starts with 3, and 3 << 6 | 0x29 is
            // 0xE9.
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms are refused here: "%C0%AF" would yield "/" (0x2F, below 0x80) without
        // passing the keep test above.
        if (cp < minimum || cp > 0x10FFFF || isSurrogate(cp)) throw badUri(function);
        appendCodePoint(out, cp);
        // j is just past the last escape; the loop's ++i makes up the one taken off.
        i = j - 1;
    }
    return out;
}

}  // namespace

void appendPercentEscape(std::u16string& out, unsigned char byte) {
    out.push_back(u'%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 15]);
}

std::u16string encodeURIComponent(std::u16string_view text) {
    return encode(text, u"", u"encodeURIComponent");
}

std::u16string encodeURI(std::u16string_view text) {
    return encode(text, kUriReserved, u"encodeURI");
}

std::u16string decodeURIComponent(std::u16string_view text) {
    return decode(text, u"", u"decodeURIComponent");
}

std::u16string decodeURI(std::u16string_view text) {
    return decode(text, kUriReserved, u"decodeURI");
}

std::u16string escape(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        if (isAlnum(c) || std::u16string_view(u"@-_.*+/").find(c) != std::u16string_view::npos) {
            out.push_back(c);
        } else if (c < 256) {
            // The unit's own number is written, not its UTF-8 bytes: U+00E9 gives "%E9", where
            // encodeURIComponent gives "%C3%A9".
            appendPercentEscape(out, c);
        } else {
            out += u"%u";
            // Four digits, highest first: U+20AC gives "%u20AC". A surrogate pair becomes two such
            // escapes, and a lone surrogate is accepted.
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 15]);
        }
    }
    return out;
}

std::u16string unescape(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'%') {
            // The long form needs six units, the last at i + 5. If one of its digits is bad,
            // nothing is consumed and the "%" ends up copied as plain text.
            if (i + 5 < s.size() && s[i + 1] == u'u') {
                int v = 0;
                bool ok = true;
                for (size_t k = 2; k < 6; ++k) {
                    const int h = hexDigitValue(s[i + k]);
                    ok = ok && h >= 0;
                    v = v * 16 + (h < 0 ? 0 : h);
                }
                if (ok) {
                    out.push_back(static_cast<char16_t>(v));
                    i += 5;
                    continue;
                }
            }
            const int b = escapedByte(s, i);
            if (b >= 0) {
                // The byte becomes one unit of the same number with no UTF-8 decoding, so "%C3%A9"
                // yields two units.
                out.push_back(static_cast<char16_t>(b));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

}  // namespace flash
