#include "flash/net/URLVariables.h"

#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"

namespace flash::net {
namespace {

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

URLVariables::URLVariables(std::u16string source) {
    if (!source.empty()) decode(source);
}

std::u16string URLVariables::escape(std::u16string_view text) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    std::u16string out;
    for (unsigned char c : toUtf8(text)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back(u'%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::u16string URLVariables::unescape(std::u16string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'+') {
            bytes.push_back(' ');
        } else if (c == u'%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            bytes += toUtf8(text.substr(i, 1));
        }
    }
    return fromUtf8(bytes);
}

void URLVariables::decode(std::u16string_view source) {
    size_t start = 0;
    while (start <= source.size()) {
        size_t end = source.find(u'&', start);
        if (end == std::u16string_view::npos) end = source.size();
        const std::u16string_view piece = source.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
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
