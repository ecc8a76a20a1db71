/*
 * Converts between query text and the object's dynamic properties. decode splits the text into
 * pairs and stores each side through unescape; toString walks the properties and writes each side
 * through escape. Both directions go through UTF-8 bytes, so one character may take several
 * escapes.
 */
#include "flash/net/URLVariables.h"

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/core/UriCoding.h"
#include "flash/core/Utf8.h"

namespace flash::net {

URLVariables::URLVariables(std::u16string source) {
    if (!source.empty()) decode(source);
}

std::u16string URLVariables::escape(std::u16string_view text) {
    std::u16string out;
    for (unsigned char c : toUtf8(text)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) out.push_back(c);
        else appendPercentEscape(out, c);
    }
    return out;
}

std::u16string URLVariables::unescape(std::u16string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Both hex digits must lie inside the text, so "%4" at its end stays as written. The tests
        // look at the source characters, so "%2B" yields a real plus while a bare "+" yields a
        // blank.
        const bool escaped =
            c == u'%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 && hexDigitValue(text[i + 2]) >= 0;
        if (c == u'+') {
            bytes.push_back(' ');
        } else if (escaped) {
            // "%41" gives 4 * 16 + 1 = 65, an "A". Bytes are gathered first and converted at the
            // end because "%C3%A9" is a single character.
            bytes.push_back(static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2])));
            i += 2;
        } else {
            bytes += toUtf8(text.substr(i, 1));
        }
    }
    return fromUtf8(bytes);
}

void URLVariables::decode(std::u16string_view source) {
    size_t start = 0;
    // After the last piece start becomes size + 1, which ends the loop. With a trailing "&" start
    // equals size, giving one empty piece that is skipped.
    while (start <= source.size()) {
        size_t end = source.find(u'&', start);
        if (end == std::u16string_view::npos) end = source.size();
        const std::u16string_view piece = source.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        // The first "=" splits the piece, so "a=b=c" gives the name "a" and the value "b=c". Pairs
        // stored before a piece that throws remain set.
        const size_t eq = piece.find(u'=');
        if (eq == std::u16string_view::npos)
            throw Error(u"Error #2101: The String passed to URLVariables.decode() must be a URL-encoded query string "
                        u"containing name/value pairs.",
                        2101);
        setDynamic(unescape(piece.substr(0, eq)), Value(unescape(piece.substr(eq + 1))));
    }
}

std::u16string URLVariables::toString() const {
    std::u16string out;
    for (const auto& [name, value] : dynamicProperties()) {
        // Even a pair with an empty name and value writes "=", so out is empty just before the
        // first pair.
        if (!out.empty()) out.push_back(u'&');
        out += escape(name);
        out.push_back(u'=');
        out += escape(value.toString());
    }
    return out;
}

namespace {
const auto registration = Registration<URLVariables>(u"flash.net.URLVariables", u"Object")
                              .dynamic()
                              .constructor<std::u16string>(std::u16string())
                              .method(u"decode", &URLVariables::decode)
                              .rawMethod(u"toString", [](URLVariables& v, std::span<const Value>) { return Value(v.toString()); });
}  // namespace

}  // namespace flash::net
