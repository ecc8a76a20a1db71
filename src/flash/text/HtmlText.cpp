/*
 * Converts between HTML markup and text with one CharFormat per UTF-16 unit. parse cuts the input
 * at angle brackets, decodes entities in the text between them and passes each tag to applyTag,
 * which changes a format stack in Builder; each character added takes the format on top. Paragraph
 * ends are held back until more text follows, so a closing tag at the end leaves no empty
 * paragraph. serialize goes the other way, writing one P per paragraph and one FONT per run of
 * equal formats.
 */
#include "flash/text/HtmlText.h"

#include <algorithm>
#include <cmath>

#include "flash/core/CaseMapping.h"
#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"

namespace flash::text {
namespace {

constexpr size_t kMaxDepth = 256;

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A character reference; one that names no character reads as the replacement character.
void appendReferenced(std::u16string& out, uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || isSurrogate(cp)) out += u'\uFFFD';
    else appendCodePoint(out, cp);
}

// Decodes the entities of a text run or attribute value.
std::u16string decodeEntities(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') {
            out += s[i];
            continue;
        }
        const size_t semi = s.find(u';', i + 1);
        // At most eleven characters may stand between the ampersand and the semicolon; beyond
        // that, or with no semicolon, the ampersand is plain text.
        if (semi == std::u16string_view::npos || semi - i > 12) {
            out += s[i];
            continue;
        }
        const std::u16string name = asciiLowered(s.substr(i + 1, semi - i - 1));
        std::u16string decoded;
        if (name == u"lt") decoded = u"<";
        else if (name == u"gt") decoded = u">";
        else if (name == u"amp") decoded = u"&";
        else if (name == u"quot") decoded = u"\"";
        else if (name == u"apos") decoded = u"'";
        else if (name == u"nbsp") decoded = u"\u00A0";
        else if (name.size() > 1 && name[0] == u'#') {
            uint32_t cp = 0;
            bool ok = true;
            const bool hex = name[1] == u'x';
            for (size_t k = hex ? 2 : 1; k < name.size() && ok; ++k) {
                const char16_t c = name[k];
                int d = -1;
                if (c >= u'0' && c <= u'9') d = c - u'0';
                else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
                ok = d >= 0;
                // The cap stops the value from wrapping on long digit strings and lies just past
                // the last code point, so appendReferenced turns it into the replacement
                // character. For the hex digits 41 the steps give 4, then 4 * 16 + 1 = 65, the
                // letter A.
                if (ok) cp = std::min<uint32_t>(cp * (hex ? 16 : 10) + d, 0x110000);
            }
            if (ok && name.size() > (hex ? 2u : 1u)) appendReferenced(decoded, cp);
        }
        // An unknown name or malformed number: the ampersand is kept and the rest is read as
        // ordinary text.
        if (decoded.empty()) {
            out += s[i];
            continue;
        }
        out += decoded;
        // Resumes after the semicolon without rescanning the output, so "&amp;lt;" yields the
        // literal text "&lt;".
        i = semi;
    }
    return out;
}

struct Tag {
    std::u16string name;
    bool closing = false;
    std::vector<std::pair<std::u16string, std::u16string>> attributes;

    // Keys were lowered by parseTag, so ask in lower case. The first of repeated attributes wins.
    const std::u16string* attribute(std::u16string_view key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return &v;
        return nullptr;
    }
};

// Takes what stands between the angle brackets. For font size="12" kerning the name is "font" and
// the attributes are size with "12" and kerning with an empty value.
Tag parseTag(std::u16string_view body) {
    Tag tag;
    size_t i = 0;
    while (i < body.size() && isSpace(body[i])) ++i;
    if (i < body.size() && body[i] == u'/') tag.closing = true, ++i;
    const size_t nameStart = i;
    while (i < body.size() && !isSpace(body[i]) && body[i] != u'/') ++i;
    tag.name = asciiLowered(body.substr(nameStart, i - nameStart));
    while (i < body.size()) {
        while (i < body.size() && (isSpace(body[i]) || body[i] == u'/')) ++i;
        const size_t keyStart = i;
        while (i < body.size() && !isSpace(body[i]) && body[i] != u'=') ++i;
        std::u16string key = asciiLowered(body.substr(keyStart, i - keyStart));
        while (i < body.size() && isSpace(body[i])) ++i;
        std::u16string value;
        if (i < body.size() && body[i] == u'=') {
            ++i;
            while (i < body.size() && isSpace(body[i])) ++i;
            if (i < body.size() && (body[i] == u'"' || body[i] == u'\'')) {
                const char16_t quote = body[i++];
                const size_t end = body.find(quote, i);
                const size_t stop = end == std::u16string_view::npos ? body.size() : end;
                value = decodeEntities(body.substr(i, stop - i));
                i = stop + 1;
            } else {
                const size_t valueStart = i;
                while (i < body.size() && !isSpace(body[i])) ++i;
                value = decodeEntities(body.substr(valueStart, i - valueStart));
            }
        }
        if (!key.empty()) tag.attributes.emplace_back(std::move(key), std::move(value));
        if (keyStart == i) ++i;  // never stall on a stray character
    }
    return tag;
}

double numberOr(const std::u16string& s, double fallback) {
    const double v = stringToNumber(s);
    return std::isfinite(v) ? v : fallback;
}

uint32_t colorOf(const std::u16string& s, uint32_t fallback) {
    std::u16string v = s;
    // Turns "#FF8000" into "0xFF8000" for stringToNumber; the result is cut to 24 bits.
    if (!v.empty() && v[0] == u'#') v = u"0x" + v.substr(1);
    const double n = stringToNumber(v);
    return std::isfinite(n) ? static_cast<uint32_t>(toUint32(n)) & 0xFFFFFF : fallback;
}

// Collects the text and, in step with it, the format of each UTF-16 unit. stack_[0] holds the base
// format and is not removed by pop, so current() has an entry to return. pendingBreak_ marks a
// paragraph that was closed but whose "\r" is not yet written.
class Builder {
public:
    explicit Builder(const CharFormat& base) { stack_.push_back({u"", base}); }

    void text(std::u16string_view run) {
        for (char16_t c : run) {
            if (c == u'\n') c = u'\r';
            if (c == u'\r') {
                breakParagraph();
                continue;
            }
            // The held-back break is written only now that a character follows. A newline in the
            // run takes the branch above instead, where breakParagraph clears the flag and one
            // "\r" serves for both.
            if (pendingBreak_) {
                if (!out_.text.empty()) put(u'\r');
                pendingBreak_ = false;
            }
            put(c);
        }
    }
    void breakParagraph() {
        pendingBreak_ = false;
        put(u'\r');
    }
    void openParagraph(const Tag& tag) {
        // Closing and then opening a paragraph yields one "\r": for paragraphs "a" and "b" the
        // text is "a\rb". It is written before the push, so it carries the enclosing format.
        if (!out_.text.empty() && out_.text.back() != u'\r') put(u'\r');
        pendingBreak_ = false;
        CharFormat f = current();
        if (const auto* a = tag.attribute(u"align")) f.align = asciiLowered(*a);
        push(tag.name, f);
    }
    void closeParagraph() {
        pop(u"p");
        if (!out_.text.empty()) pendingBreak_ = true;
    }
    void push(const std::u16string& name, const CharFormat& f) {
        if (stack_.size() < kMaxDepth) stack_.push_back({name, f});
    }
    void pop(const std::u16string& name) {
        // Searches from the innermost entry and drops it with all opened inside it, so closing "b"
        // also ends an "i" left open within. A name that is not on the stack changes nothing.
        for (size_t i = stack_.size(); i-- > 1;)
            if (stack_[i].first == name) {
                stack_.resize(i);
                return;
            }
    }
    const CharFormat& current() const { return stack_.back().second; }
    StyledText take() { return std::move(out_); }

private:
    void put(char16_t c) {
        out_.text += c;
        out_.formats.push_back(current());
    }

    std::vector<std::pair<std::u16string, CharFormat>> stack_;
    StyledText out_;
    bool pendingBreak_ = false;
};

void applyTag(Builder& b, const Tag& tag) {
    const std::u16string& n = tag.name;
    if (tag.closing) {
        if (n == u"p" || n == u"li") b.closeParagraph();
        else b.pop(n);
        return;
    }
    if (n == u"br") {
        b.breakParagraph();
        return;
    }
    if (n == u"p" || n == u"li") {
        b.openParagraph(tag);
        if (n == u"li") {
            // openParagraph has already pushed an entry with the alignment; it is replaced by a
            // copy with the bullet set, rather than stacking a second one.
            CharFormat f = b.current();
            f.bullet = true;
            b.pop(u"li");
            b.push(u"li", f);
        }
        return;
    }
    CharFormat f = b.current();
    if (n == u"b") f.bold = true;
    else if (n == u"i") f.italic = true;
    else if (n == u"u") f.underline = true;
    else if (n == u"font") {
        if (const auto* a = tag.attribute(u"face")) f.font = *a;
        if (const auto* a = tag.attribute(u"size")) {
            const bool relative = !a->empty() && ((*a)[0] == u'+' || (*a)[0] == u'-');
            // The plus is cut off and the minus kept as the sign: from size 12, "+2" gives 14 and
            // "-3" gives 9. Text that is not a number falls back to the current size.
            const double v = numberOr(relative ? a->substr((*a)[0] == u'+' ? 1 : 0) : *a, relative ? 0 : f.size);
            f.size = std::clamp(relative ? f.size + v : v, 0.0, 1000.0);
        }
        if (const auto* a = tag.attribute(u"color")) f.color = colorOf(*a, f.color);
        if (const auto* a = tag.attribute(u"letterspacing")) f.letterSpacing = numberOr(*a, f.letterSpacing);
        if (const auto* a = tag.attribute(u"kerning")) f.kerning = numberOr(*a, 0) != 0;
    } else if (n == u"a") {
        if (const auto* a = tag.attribute(u"href")) f.url = *a;
        if (const auto* a = tag.attribute(u"target")) f.target = *a;
    } else if (n == u"textformat") {
        if (const auto* a = tag.attribute(u"leading")) f.leading = numberOr(*a, f.leading);
        if (const auto* a = tag.attribute(u"indent")) f.indent = numberOr(*a, f.indent);
        if (const auto* a = tag.attribute(u"blockindent")) f.blockIndent = numberOr(*a, f.blockIndent);
        if (const auto* a = tag.attribute(u"leftmargin")) f.leftMargin = numberOr(*a, f.leftMargin);
        if (const auto* a = tag.attribute(u"rightmargin")) f.rightMargin = numberOr(*a, f.rightMargin);
    } else {
        return;  // unknown tags (span, img, ...) change nothing
    }
    b.push(n, f);
}

std::u16string escaped(std::u16string_view s) {
    std::u16string out;
    for (char16_t c : s) {
        if (c == u'<') out += u"&lt;";
        else if (c == u'>') out += u"&gt;";
        else if (c == u'&') out += u"&amp;";
        else if (c == u'"') out += u"&quot;";
        else out += c;
    }
    return out;
}

std::u16string hexColor(uint32_t c) {
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string out = u"#";
    for (int shift = 20; shift >= 0; shift -= 4) out += digits[(c >> shift) & 0xF];
    return out;
}

}  // namespace

StyledText HtmlText::parse(std::u16string_view html, const CharFormat& base) {
    Builder b(base);
    size_t i = 0;
    while (i < html.size()) {
        const size_t open = html.find(u'<', i);
        if (open == std::u16string_view::npos) {
            b.text(decodeEntities(html.substr(i)));
            break;
        }
        // Decoding after the cut means an escaped angle bracket becomes text and cannot open a
        // tag.
        if (open > i) b.text(decodeEntities(html.substr(i, open - i)));
        const size_t close = html.find(u'>', open + 1);
        if (close == std::u16string_view::npos) break;  // an unfinished tag ends the text
        const std::u16string_view body = html.substr(open + 1, close - open - 1);
        // Comments, declarations, processing instructions and an empty pair of brackets are
        // dropped.
        if (!body.empty() && body[0] != u'!' && body[0] != u'?') applyTag(b, parseTag(body));
        i = close + 1;
    }
    return b.take();
}

std::u16string HtmlText::serialize(const std::u16string& text, const std::vector<const CharFormat*>& formats) {
    static const CharFormat fallback;
    std::u16string out;
    size_t pos = 0;
    do {
        size_t end = text.find(u'\r', pos);
        if (end == std::u16string::npos) end = text.size();
        // The paragraph's first character decides its alignment; an empty paragraph at the very
        // end of the text has none and takes the defaults.
        const CharFormat& pf = pos < formats.size() && formats[pos] ? *formats[pos] : fallback;
        out += u"<P ALIGN=\"" + asciiUppered(pf.align) + u"\">";
        size_t i = pos;
        // The second condition lets an empty paragraph through once, so its font is still written;
        // the break below ends it.
        while (i < end || (i == pos && i == end)) {
            const CharFormat& f = i < formats.size() && formats[i] ? *formats[i] : pf;
            size_t j = i;
            while (j < end && formats[j] && *formats[j] == f) ++j;
            out += u"<FONT FACE=\"" + escaped(f.font) + u"\" SIZE=\"" + numberToString(f.size) + u"\" COLOR=\"" +
                   hexColor(f.color) + u"\" LETTERSPACING=\"" + numberToString(f.letterSpacing) + u"\" KERNING=\"" +
                   (f.kerning ? u"1" : u"0") + u"\">";
            if (!f.url.empty()) out += u"<A HREF=\"" + escaped(f.url) + u"\" TARGET=\"" + escaped(f.target) + u"\">";
            if (f.bold) out += u"<B>";
            if (f.italic) out += u"<I>";
            if (f.underline) out += u"<U>";
            out += escaped(std::u16string_view(text).substr(i, j - i));
            if (f.underline) out += u"</U>";
            if (f.italic) out += u"</I>";
            if (f.bold) out += u"</B>";
            if (!f.url.empty()) out += u"</A>";
            out += u"</FONT>";
            if (j == i) break;
            i = j;
        }
        out += u"</P>";
        // Steps over the "\r". For "a\r" pos becomes 2, equal to the size, and one more, empty
        // paragraph is written; for "a" it becomes 2, past the size of 1, and the loop ends.
        pos = end + 1;
    } while (pos <= text.size() && pos - 1 < text.size());
    return out;
}

}  // namespace flash::text
