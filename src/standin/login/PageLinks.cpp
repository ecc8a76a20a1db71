/*
 * Reads tags out of raw page text without building a document tree. firstForm and firstLink both
 * cut out the inside of one tag with firstTag and pick values from it with attribute, which
 * decodes entities as its last step. Those values are still as the page wrote them, so a caller
 * passes them through resolve with the page's own address before requesting them. The searches
 * work on views into the caller's text, while the results are strings of their own.
 */
#include "standin/login/PageLinks.h"

#include <cctype>

namespace standin {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The text of the first tag named `name` ("<name ...>"), case-insensitive, without its brackets.
std::optional<std::string_view> firstTag(std::string_view html, std::string_view name) {
    for (size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        // Too few characters left for the name here means too few after any later '<' as well. The
        // check also keeps the comparison below inside the text.
        if (html.size() - at - 1 < name.size()) return std::nullopt;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) same = lower(html[at + 1 + i]) == name[i];
        const size_t after = at + 1 + name.size();
        // The name has to end here: a search for "a" in "<abbr><a href=x>" passes over "<abbr>"
        // because 'b' follows, and returns " href=x".
        if (!same || (after < html.size() && std::isalnum(static_cast<unsigned char>(html[after])))) continue;
        const size_t end = html.find('>', after);
        if (end == std::string_view::npos) return std::nullopt;
        return html.substr(after, end - after);
    }
    return std::nullopt;
}

// Goes through the text once and does not look again at what it wrote, so "&amp;lt;" becomes
// "&lt;" and not "<". An '&' that starts none of the five entities is copied as it is.
std::string decodeEntities(std::string_view text) {
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : entities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

}  // namespace

// Steps over whole name and value pairs, so a name that appears inside another attribute's quoted
// value is not matched. Only the tag's side is lowered, so `name` must be given in lower case. The
// first match wins.
std::optional<std::string> PageLinks::attribute(std::string_view tag, std::string_view name) {
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && !std::isalpha(static_cast<unsigned char>(tag[i]))) ++i;
        const size_t start = i;
        while (i < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[i])) || tag[i] == '-' || tag[i] == '_')) ++i;
        std::string attr;
        for (size_t k = start; k < i; ++k) attr += lower(tag[k]);
        while (i < tag.size() && tag[i] == ' ') ++i;
        // A name without a value, as in "novalidate action=x", is dropped here, and the loop goes
        // on from the next name.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        std::string_view value;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const char quote = tag[i++];
            const size_t end = tag.find(quote, i);
            // Without a closing quote the value runs to the end of the tag's text.
            value = tag.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
            i = end == std::string_view::npos ? tag.size() : end + 1;
        } else {
            const size_t begin = i;
            while (i < tag.size() && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
            value = tag.substr(begin, i - begin);
        }
        if (attr == name) return decodeEntities(value);
    }
    return std::nullopt;
}

std::optional<PageLinks::Form> PageLinks::firstForm(std::string_view html) {
    const auto tag = firstTag(html, "form");
    if (!tag) return std::nullopt;
    Form form;
    form.action = attribute(*tag, "action").value_or("");
    std::string method = attribute(*tag, "method").value_or("get");
    for (char& c : method) c = lower(c);
    form.post = method == "post";
    return form;
}

std::optional<std::string> PageLinks::firstLink(std::string_view html) {
    const auto tag = firstTag(html, "a");
    if (!tag) return std::nullopt;
    return attribute(*tag, "href");
}

// With a base path of "/a/b.html?x=1", "c" leads to "/a/c" and "/c" to "/c" on the same host,
// while an empty reference gives the base back unchanged.
std::string PageLinks::resolve(std::string_view base, std::string_view reference) {
    const size_t scheme = base.find("://");
    if (reference.find("://") != std::string_view::npos || scheme == std::string_view::npos) return std::string(reference);
    const size_t pathStart = base.find('/', scheme + 3);
    const std::string_view origin = base.substr(0, pathStart);
    if (reference.substr(0, 2) == "//") return std::string(base.substr(0, scheme + 1)) + std::string(reference);
    if (!reference.empty() && reference[0] == '/') return std::string(origin) + std::string(reference);
    if (reference.empty()) return std::string(base);
    // The query is cut off before the last slash is looked for; otherwise a slash inside
    // "?back=/x/y" would be taken for the end of the directory.
    const std::string_view path = base.substr(0, base.find_first_of("?#"));
    const size_t slash = path.rfind('/');
    // For a base with no path the last slash is the one in "://", so the directory becomes the
    // origin plus "/".
    const std::string dir = slash == std::string_view::npos || slash < scheme + 3 ? std::string(origin) + "/"
                                                                                   : std::string(path.substr(0, slash + 1));
    return dir + std::string(reference);
}

}  // namespace standin
