/*
 * Converts between UTF-8 bytes and 16-bit texts, with the code point as the step in between.
 * fromUtf8 checks each sequence and passes the result to appendCodePoint; toUtf8 reads with
 * codePointAt and writes with appendUtf8. The two append functions do not check for surrogates, so
 * their callers have to sort those out first.
 */
#include "flash/core/Utf8.h"

namespace flash {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

// i must be inside the text. A result of 0x10000 or more used two units, so a caller that walks
// the text must step once more. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
char32_t codePointAt(std::u16string_view text, size_t i) {
    const char32_t c = text[i];
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
        return 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    return c;
}

void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // What remains fits in 20 bits, ten for each half: 0x1F600 leaves 0xF600, which splits into
    // 0x3D and 0x200, hence D83D DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string fromUtf8(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    const size_t n = in.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t minimum;
        // C0 and C1 are left out because they could only start overlong forms of ASCII; the longer
        // forms need the minimum check below.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1, cp = b0 & 0x1F, minimum = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2, cp = b0 & 0x0F, minimum = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            // Also stops at the end of the input, so a cut-off sequence counts as broken.
            if (j >= n || (static_cast<unsigned char>(in[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(in[j]) & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || isSurrogate(cp)) {
            // A broken sequence costs one replacement and resumes at the next byte that can start one.
            out.push_back(kReplacement);
            // After a missing continuation byte, reading resumes at the byte that broke the
            // sequence: E2 82 41 gives U+FFFD and "A". A complete sequence with a forbidden value
            // skips only its lead byte, so ED A0 80 gives three replacements.
            i = (j > i + 1 && !ok) ? j : i + 1;
            continue;
        }
        appendCodePoint(out, cp);
        i = j;
    }
    return out;
}

std::string toUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = codePointAt(in, i);
        if (cp >= 0x10000) ++i;
        else if (isSurrogate(cp)) cp = kReplacement;  // a lone surrogate cannot be written as UTF-8
        appendUtf8(out, cp);
    }
    return out;
}

// Widens byte by byte without decoding, so a multi-byte UTF-8 character would not come out as one
// character.
std::u16string ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace flash
