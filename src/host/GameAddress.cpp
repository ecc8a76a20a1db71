/*
 * Splits a game page address by plain text search, without checking that it is a well-formed URL,
 * and builds the preloader's parameters from the pieces. The rest prepares addresses for the log:
 * withoutQuery cuts one address short, while withoutQueryValues scans free text and rewrites each
 * address it finds.
 */
#include "host/GameAddress.h"

#include <algorithm>

#include "flash/core/CaseMapping.h"
#include "flash/core/Error.h"
#include "flash/core/String.h"
#include "flash/core/UriCoding.h"

namespace host {

GameAddress GameAddress::parse(std::u16string_view address) {
    GameAddress a;
    // Without a "?" q is npos, so substr takes the whole address as base and query stays empty.
    const size_t q = address.find(u'?');
    a.base = std::u16string(address.substr(0, q));
    if (q != std::u16string_view::npos) a.query = std::u16string(address.substr(q + 1));
    const size_t slash = a.base.rfind(u'/');
    // "x/y/z" gives "x/y/". The slash is kept because movieParameters and the probe append file
    // names directly.
    a.directory = slash == std::u16string::npos ? std::u16string() : a.base.substr(0, slash + 1);
    // The third piece of base.split("/"): for "scheme://host:port/path" the host with its port.
    size_t start = 0;
    // Each pass steps past one slash. A base with fewer than two slashes ends at npos and leaves
    // host empty.
    for (int piece = 0; piece < 2 && start != std::u16string::npos; ++piece) {
        const size_t next = a.base.find(u'/', start);
        start = next == std::u16string::npos ? next : next + 1;
    }
    if (start != std::u16string::npos) a.host = a.base.substr(start, a.base.find(u'/', start) - start);
    return a;
}

std::optional<std::u16string> GameAddress::param(std::u16string_view query, std::u16string_view name) {
    for (const std::u16string& whole : flash::String::split(query, u"&")) {
        const std::u16string_view piece = whole;
        const size_t eq = piece.find(u'=');
        if (eq == std::u16string_view::npos || eq == 0) continue;
        // Only the piece's name is lower-cased, so the caller must pass `name` in lower case or
        // nothing matches.
        if (flash::toLowerCase(piece.substr(0, eq)) != name) continue;
        // Later "=" signs belong to the value: "key=a=b" yields "a=b".
        const std::u16string_view raw = piece.substr(eq + 1);
        try {
            return flash::decodeURIComponent(raw);
        } catch (const flash::Error&) {
            return std::u16string(raw);
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::u16string, std::u16string>> GameAddress::movieParameters() const {
    std::vector<std::pair<std::u16string, std::u16string>> params;
    for (const auto name : GAME_PARAMS)
        if (auto v = param(query, name)) params.emplace_back(std::u16string(name), std::move(*v));
    // These three are added whatever the query holds, whereas a login value that is absent gets no
    // entry at all.
    params.emplace_back(u"http", u"https:");
    params.emplace_back(u"config", directory + u"config.xml");
    params.emplace_back(u"base", directory);
    return params;
}

std::u16string withoutQuery(std::u16string_view address) {
    return std::u16string(address.substr(0, address.find_first_of(u"?#")));
}

namespace {

bool startsWithNoCase(std::u16string_view text, size_t at, std::u16string_view prefix) {
    // The subtraction is unsigned, so `at` must not exceed the text's size; nextAddress keeps it
    // below.
    return text.size() - at >= prefix.size() && flash::equalsIgnoringAsciiCase(text.substr(at, prefix.size()), prefix);
}

size_t nextAddress(std::u16string_view text, size_t from) {
    for (size_t at = from; at < text.size(); ++at)
        if (startsWithNoCase(text, at, u"http://") || startsWithNoCase(text, at, u"https://")) return at;
    return std::u16string_view::npos;
}

bool endsAddress(char16_t c) {
    // The first test also takes in tabs, line breaks and the other control characters.
    return c <= u' ' || c == u'"' || c == u'\'' || c == u'<' || c == u'>';
}

// "a=1&b&c=3" -> "a=&c=": the names stay, every value goes (a piece without "=" is a value).
void appendQueryNames(std::u16string& out, std::u16string_view query) {
    // Tracks kept names rather than pieces, so "b&a=1" gives "a=" with no leading "&".
    bool first = true;
    for (const std::u16string& piece : flash::String::split(query, u"&")) {
        const size_t eq = piece.find(u'=');
        if (eq == std::u16string_view::npos) continue;
        if (!first) out += u'&';
        first = false;
        out.append(piece, 0, eq + 1);
    }
}

}  // namespace

// Copies the text between addresses unchanged and moves `done` past each address before searching
// again, so an address nested in another's query is not handled a second time.
std::u16string withoutQueryValues(std::u16string_view text) {
    std::u16string out;
    size_t done = 0;
    for (size_t at = nextAddress(text, 0); at != std::u16string_view::npos; at = nextAddress(text, done)) {
        size_t end = at;
        while (end < text.size() && !endsAddress(text[end])) ++end;
        const std::u16string_view address = text.substr(at, end - at);
        const size_t query = address.find(u'?'), fragment = address.find(u'#');
        out += text.substr(done, at - done);
        out += address.substr(0, std::min(query, fragment));
        // A "?" behind the "#" is part of the fragment and goes with it. With neither sign both
        // are npos and the address stays whole.
        if (query < fragment) {
            out += u'?';
            appendQueryNames(out, address.substr(query + 1, fragment == std::u16string_view::npos ? fragment : fragment - query - 1));
        }
        done = end;
    }
    out += text.substr(done);
    return out;
}

}  // namespace host
