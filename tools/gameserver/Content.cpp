/*
 * Small helpers that make or encode the bytes the server sends: filler, content types, percent
 * encoding, zlib streams and XML attribute text. They keep no state and do not depend on one
 * another.
 */
#include "gameserver/Content.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace gameserver {

std::string filledBytes(size_t size) {
    // The first bytes are 1, 8 and 15; at index 37 the sum 260 wraps to 4. No value repeats within
    // a cycle, and index 251 starts again at 1.
    std::string out(size, '\0');
    // A 251-byte cycle (a prime) so that no power-of-two cut lines the pattern up again.
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>(static_cast<uint8_t>((i % 251) * 7 + 1));
    return out;
}

std::string contentTypeFor(std::string_view path) {
    struct Kind { std::string_view ext; std::string_view type; };
    static constexpr std::array<Kind, 5> kinds{{
        {".html", "text/html; charset=utf-8"},
        {".xml", "text/xml; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
    }};
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // The dot must lie behind the last slash, or a folder such as "v1.2/readme" would seem to have
    // an extension. The comparison is case-sensitive, so ".PNG" counts as unknown.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const std::string_view ext = path.substr(dot);
        for (const Kind& k : kinds)
            if (k.ext == ext) return std::string(k.type);
    }
    return "application/octet-stream";
}

std::string percentEncode(std::string_view text, std::string_view kept) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Bytes from 0x80 up may be negative as char; unsigned, they index the hex table
        // correctly. The UTF-8 bytes C3 A9 become "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           kept.find(ch) != std::string_view::npos;
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string zlibCompressed(std::string_view bytes) {
    // compressBound gives the worst-case length, so the buffer is large enough; compress2 then
    // overwrites size with the real length, to which the string is cut.
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  bytes.size(), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("gameserver: zlib could not compress");
    out.resize(size);
    return out;
}

std::string xmlAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // An XML parser turns a literal line break or tab in an attribute into a blank; a
            // character reference keeps it.
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            case '\t': out += "&#9;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace gameserver
