/*
 * Holds a string with one format index per character and turns it into a measured, editable box.
 * Text edits go through replaceRange, or setHtmlText for markup, and end in changed(), which drops
 * the cached layout, clamps caret and selection and refits an auto-sized box. Formats are shared
 * through a table, so text_ and formatOf_ must stay the same length and every index must point
 * into formatTable_. Measuring queries call layout(), which rebuilds on demand. Keys and pasted
 * text reach typeText, which filters them and sends events around the edit; a registration object
 * at the end exposes the class by name.
 */
#include "flash/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "flash/core/Registration.h"
#include "flash/events/Event.h"
#include "flash/events/TextEvent.h"
#include "flash/text/HtmlText.h"

namespace flash::text {
namespace {

// Drops the "\r" of each "\r\n" and turns "\n" into "\r", so the result can be shorter than the
// input: "a\r\nb" goes from 4 characters to 3. Callers that place the caret must count the result,
// not the input.
std::u16string normalizedBreaks(const std::u16string& in) {
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') continue;
        out += in[i] == u'\n' ? u'\r' : in[i];
    }
    return out;
}

// The paragraph-level part of a format, which applies to whole paragraphs.
TextFormat paragraphPart(const TextFormat& f) {
    // Fields not copied here stay unset in the result, so applying it leaves the character-level
    // settings of the target alone. characterPart covers the other half.
    TextFormat p;
    p.align = f.align, p.leftMargin = f.leftMargin, p.rightMargin = f.rightMargin, p.indent = f.indent;
    p.blockIndent = f.blockIndent, p.leading = f.leading, p.bullet = f.bullet;
    return p;
}

// Only narrows the search in formatIndex, which still compares with ==. Two formats that hash
// alike therefore cost an extra comparison and are not mixed up. Whatever is mixed in here must be
// equal for equal formats, or duplicates would enter the table.
size_t hashOf(const CharFormat& f) {
    size_t h = std::hash<std::u16string>()(f.font);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<double>()(f.size));
    mix(f.color);
    // Each flag gets its own bit, so bold alone gives 1, italic alone 2, and both together 3.
    mix(static_cast<size_t>(f.bold) | static_cast<size_t>(f.italic) << 1 | static_cast<size_t>(f.underline) << 2 |
        static_cast<size_t>(f.kerning) << 3 | static_cast<size_t>(f.bullet) << 4);
    mix(std::hash<std::u16string>()(f.url));
    mix(std::hash<std::u16string>()(f.align));
    for (double v : {f.leftMargin, f.rightMargin, f.indent, f.blockIndent, f.leading, f.letterSpacing})
        mix(std::hash<double>()(v));
    return h;
}

TextFormat characterPart(const TextFormat& f) {
    TextFormat c;
    c.font = f.font, c.size = f.size, c.color = f.color, c.bold = f.bold, c.italic = f.italic;
    c.underline = f.underline, c.url = f.url, c.target = f.target, c.letterSpacing = f.letterSpacing;
    c.kerning = f.kerning;
    return c;
}

}  // namespace

TextField::TextField() {
    formatIndex(defaultFormat_);
}

// Returns the table index of a format, adding it if no equal one exists. A clean-up in here
// renumbers the indices in formatOf_, so an index held elsewhere is only good until the next call.
// For the same reason f must not refer to an element of formatTable_: callers pass a copy or a
// format stored outside the table.
size_t TextField::formatIndex(const CharFormat& f) {
    const size_t h = hashOf(f);
    for (auto [it, last] = formatLookup_.equal_range(h); it != last; ++it)
        if (formatTable_[it->second] == f) return it->second;
    // Formats no character uses any more are dropped before the table grows large; the next
    // clean-up waits until the table has doubled, so that many live formats cost no more than once.
    if (formatTable_.size() >= compactAt_) {
        std::vector<CharFormat> used;
        std::vector<uint32_t> remap(formatTable_.size(), 0);
        std::vector<bool> inUse(formatTable_.size(), false);
        // Only formatOf_ decides what is live. The new format is not in the table yet; it is
        // appended after the clean-up and so cannot be dropped by it.
        for (uint32_t k : formatOf_) inUse[k] = true;
        formatLookup_.clear();
        for (size_t i = 0; i < formatTable_.size(); ++i)
            if (inUse[i]) {
                remap[i] = static_cast<uint32_t>(used.size());
                formatLookup_.emplace(hashOf(formatTable_[i]), static_cast<uint32_t>(used.size()));
                used.push_back(formatTable_[i]);
            }
        // The indices must be rewritten together with the table, as the surviving entries have
        // moved down to close the gaps.
        for (uint32_t& k : formatOf_) k = remap[k];
        formatTable_ = std::move(used);
        // With 10 live formats the next clean-up comes at 64 entries, with 50 at 100.
        compactAt_ = std::max<size_t>(64, 2 * formatTable_.size());
    }
    formatTable_.push_back(f);
    formatLookup_.emplace(h, static_cast<uint32_t>(formatTable_.size() - 1));
    // Growing or replacing the table can move its elements, which would leave the pointers in
    // formatPointers_ dangling. Marking the layout invalid makes layout() collect them again
    // before they are used.
    layoutValid_ = false;
    redraw();
    return formatTable_.size() - 1;
}

// The call to layout() is there for its side effect of refreshing formatPointers_. The pointers
// lead into formatTable_ and hold only until the formats change again.
const std::vector<const CharFormat*>& TextField::charFormats() const {
    layout();
    return formatPointers_;
}

// Rebuilds only when something has cleared layoutValid_. Any change to the text, formats, box
// width or word wrap must clear that flag, since they are inputs to the build. The returned
// reference is to the cached member, which a later rebuild overwrites.
const TextLayout& TextField::layout() const {
    if (!layoutValid_) {
        formatPointers_.resize(formatOf_.size());
        for (size_t i = 0; i < formatOf_.size(); ++i) formatPointers_[i] = &formatTable_[formatOf_[i]];
        layout_ = TextLayout::build(text_, formatPointers_, defaultFormat_, boxWidth_, wordWrap_);
        layoutValid_ = true;
    }
    return layout_;
}

// Does no clamping: callers pass a position from 0 to length().
void TextField::moveCaret(int32_t at) {
    caret_ = selBegin_ = selEnd_ = at;
    redraw();
}

// Must run after text_ and formatOf_ agree again, because with auto-size on it builds the layout
// at once.
void TextField::changed() {
    layoutValid_ = false;
    redraw();
    const int32_t n = length();
    // Shorter text may have left these positions past the end: a caret at 5 in text that is now 3
    // long moves to 3.
    caret_ = std::clamp(caret_, 0, n);
    selBegin_ = std::clamp(selBegin_, 0, n);
    selEnd_ = std::clamp(selEnd_, 0, n);
    if (autoSize_ == u"none") return;
    const TextLayout& l = layout();
    // Without word wrap the box takes the width of the text; with it the width is kept and only
    // the height follows.
    if (!wordWrap_) {
        const double newWidth = std::ceil(l.textWidth) + 2 * TextLayout::GUTTER;
        const double grow = newWidth - boxWidth_;
        // Keeps the right edge in place. At scale 1, a box shrinking from 100 to 60 has grow =
        // -40, so x rises by 40. Centering moves it by half of that, here 20.
        if (autoSize_ == u"right") setX(x() - grow * scaleX());
        else if (autoSize_ == u"center") setX(x() - grow * scaleX() / 2);
        boxWidth_ = newWidth;
        // The box width is an input to the layout, so the height below must be read from a fresh
        // build.
        layoutValid_ = false;
    }
    boxHeight_ = std::ceil(layout().textHeight) + 2 * TextLayout::GUTTER;
}

// The one place where plain text enters the field. Requires 0 <= begin <= end <= length(); callers
// check or clamp first. An empty text deletes the range, and an empty range inserts.
void TextField::replaceRange(int32_t begin, int32_t end, const std::u16string& text, const CharFormat& format) {
    const std::u16string clean = normalizedBreaks(text);
    // Looked up before the edit and used right after it. No other formatIndex call comes in
    // between, so the index is still valid at the insert.
    const auto index = static_cast<uint32_t>(formatIndex(format));
    text_.replace(static_cast<size_t>(begin), static_cast<size_t>(end - begin), clean);
    formatOf_.erase(formatOf_.begin() + begin, formatOf_.begin() + end);
    // One index for each stored character, so the count comes from the cleaned text rather than
    // from the argument.
    formatOf_.insert(formatOf_.begin() + begin, clean.size(), index);
    changed();
}

// Empties both arrays together, then inserts into the empty range. The caret is not reset, only
// clamped by changed().
void TextField::setText(const std::u16string& text) {
    text_.clear();
    formatOf_.clear();
    replaceRange(0, 0, text, defaultFormat_);
}

std::u16string TextField::htmlText() const {
    return HtmlText::serialize(text_, charFormats());
}

// The default format is the base for whatever the markup leaves open. This relies on the parser
// returning exactly one format per character. A table clean-up during the loop is harmless, as the
// indices pushed so far are renumbered with it.
void TextField::setHtmlText(const std::u16string& html) {
    StyledText styled = HtmlText::parse(html, defaultFormat_);
    text_ = std::move(styled.text);
    formatOf_.clear();
    formatOf_.reserve(text_.size());
    for (const CharFormat& f : styled.formats) formatOf_.push_back(static_cast<uint32_t>(formatIndex(f)));
    changed();
}

void TextField::appendText(const std::u16string& text) {
    replaceRange(length(), length(), text, defaultFormat_);
}

// A beginIndex equal to the length appends. An endIndex past the end is cut back to it, while a
// negative or reversed range throws.
void TextField::replaceText(int32_t beginIndex, int32_t endIndex, const std::u16string& newText) {
    const int32_t n = length();
    if (beginIndex < 0 || endIndex < beginIndex || beginIndex > n) throw errors::indexOutOfBounds();
    replaceRange(beginIndex, std::min(endIndex, n), newText, defaultFormat_);
}

void TextField::replaceSelectedText(const std::u16string& value) {
    const int32_t b = selectionBeginIndex();
    replaceRange(b, selectionEndIndex(), value, defaultFormat_);
    // Counts the normalized text, since "\r\n" is stored as one character and the raw size would
    // put the caret too far right.
    moveCaret(std::min(length(), b + static_cast<int32_t>(normalizedBreaks(value).size())));
}

std::shared_ptr<TextFormat> TextField::defaultTextFormat() const {
    return TextFormat::of(defaultFormat_);
}

// Characters already in the text keep their format indices. The layout is still dropped because
// the default format is passed to its build.
void TextField::setDefaultTextFormat(const std::shared_ptr<TextFormat>& format) {
    if (!format) throw errors::nullParameter(u"format");
    format->applyTo(defaultFormat_);
    layoutValid_ = false;
    redraw();
}

// Works in two passes: character settings go to the exact range, paragraph settings to every
// paragraph the range touches.
void TextField::setTextFormat(const std::shared_ptr<TextFormat>& format, int32_t beginIndex, int32_t endIndex) {
    if (!format) throw errors::nullParameter(u"format");
    const int32_t n = length();
    int32_t b = beginIndex, e = endIndex;
    // A negative beginIndex selects the whole text whatever endIndex is; otherwise a negative
    // endIndex selects one character, so (3, -1) becomes 3 to 4.
    if (b < 0) b = 0, e = n;
    else if (e < 0) e = b + 1;
    if (b > n || e > n || e < b) throw errors::indexOutOfBounds();
    if (b == e) return;
    const TextFormat chars = characterPart(*format), paragraph = paragraphPart(*format);
    for (int32_t i = b; i < e; ++i) {
        // A copy, not a reference, since formatIndex may move or rebuild the table before it
        // returns.
        CharFormat f = formatTable_[formatOf_[static_cast<size_t>(i)]];
        chars.applyTo(f);
        formatOf_[static_cast<size_t>(i)] = static_cast<uint32_t>(formatIndex(f));
    }
    // Widens the range to whole paragraphs, including the closing "\r". In "ab\rcd\ref" the range
    // 4 to 5 becomes 3 to 6.
    int32_t pb = b, pe = e;
    while (pb > 0 && text_[static_cast<size_t>(pb - 1)] != u'\r') --pb;
    while (pe < n && text_[static_cast<size_t>(pe - 1)] != u'\r') ++pe;
    for (int32_t i = pb; i < pe; ++i) {
        CharFormat f = formatTable_[formatOf_[static_cast<size_t>(i)]];
        paragraph.applyTo(f);
        formatOf_[static_cast<size_t>(i)] = static_cast<uint32_t>(formatIndex(f));
    }
    changed();
}

std::shared_ptr<TextFormat> TextField::getTextFormat(int32_t beginIndex, int32_t endIndex) const {
    const int32_t n = length();
    int32_t b = beginIndex, e = endIndex;
    if (b < 0) b = 0, e = n;
    else if (e < 0) e = b + 1;
    if (b > n || e > n || e < b) throw errors::indexOutOfBounds();
    // An empty range reports the character at that position, or the default format at the end of
    // the text.
    if (b == e) return TextFormat::of(b < n ? formatTable_[formatOf_[static_cast<size_t>(b)]] : defaultFormat_);
    // Starts from the first character's format and intersects each further character with it.
    auto out = TextFormat::of(formatTable_[formatOf_[static_cast<size_t>(b)]]);
    for (int32_t i = b + 1; i < e; ++i) out->intersect(formatTable_[formatOf_[static_cast<size_t>(i)]]);
    return out;
}

// Reports the first character's color, even when later ones differ.
uint32_t TextField::textColor() const {
    return formatOf_.empty() ? defaultFormat_.color : formatTable_[formatOf_[0]].color;
}

// Changes both the existing text and the default for text to come. Only the low 24 bits are kept,
// so 0xFF336699 becomes 0x336699.
void TextField::setTextColor(uint32_t rgb) {
    auto f = create<TextFormat>();
    f->color = rgb & 0xFFFFFF;
    defaultFormat_.color = rgb & 0xFFFFFF;
    if (!text_.empty()) setTextFormat(f);
    layoutValid_ = false;
    redraw();
}

// The mode is checked before it is stored, so a rejected value leaves the field unchanged. A valid
// one refits the box at once.
void TextField::setAutoSize(const std::u16string& mode) {
    if (mode != u"none" && mode != u"left" && mode != u"center" && mode != u"right")
        throw errors::notAcceptedValue(u"autoSize");
    autoSize_ = mode;
    changed();
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    changed();
}

const std::u16string& TextField::type() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::u16string dynamic = u"dynamic", input = u"input";
    return input_ ? input : dynamic;
}

void TextField::setType(const std::u16string& v) {
    if (v != u"dynamic" && v != u"input") throw errors::notAcceptedValue(u"type");
    if (input_ != (v == u"input")) redraw();
    input_ = v == u"input";
}

void TextField::setBackground(bool v) {
    if (v != background_) redraw();
    background_ = v;
}

void TextField::setBackgroundColor(uint32_t v) {
    // Compares the masked value, so a difference in the high bits alone causes no redraw.
    if ((v & 0xFFFFFF) != backgroundColor_) redraw();
    backgroundColor_ = v & 0xFFFFFF;
}

void TextField::setBorder(bool v) {
    if (v != border_) redraw();
    border_ = v;
}

void TextField::setBorderColor(uint32_t v) {
    if ((v & 0xFFFFFF) != borderColor_) redraw();
    borderColor_ = v & 0xFFFFFF;
}

void TextField::focusChanged(bool focused) {
    if (focused != focused_) redraw();
    focused_ = focused;
}

// Keeps null apart from the empty string: null lifts the limit, while "" lets nothing through.
void TextField::setRestrict(const Value& v) {
    restrictSet_ = !v.isNullish();
    restrict_ = restrictSet_ ? v.toString() : std::u16string();
}

// Scans the whole pattern, and the last range that contains c decides. With "a-z^m", 'm' is first
// let in by a-z and then shut out.
bool TextField::allowed(char16_t c) const {
    if (!restrictSet_) return true;
    if (restrict_.empty()) return false;
    // A pattern that opens with "^" lists exclusions, so unmatched characters pass: "^0-9" lets
    // 'x' through and stops '5'. Otherwise unmatched characters are refused.
    bool result = restrict_[0] == u'^';
    bool mode = true;
    const size_t n = restrict_.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t lo = restrict_[i];
        if (lo == u'^') {
            // Each unescaped "^" flips the mode, so a second one goes back to allowing.
            mode = !mode;
            continue;
        }
        if (lo == u'\\' && i + 1 < n) lo = restrict_[++i];
        char16_t hi = lo;
        // A range needs a character after the "-". In "a-" both characters are therefore taken
        // literally.
        if (i + 2 < n && restrict_[i + 1] == u'-') {
            i += 2;
            hi = restrict_[i];
            if (hi == u'\\' && i + 1 < n) hi = restrict_[++i];
        }
        if (c >= lo && c <= hi) result = mode;
    }
    return result;
}

// Stores the width in local units: 200 at a scale of 2 gives a box of 100. A scale of 0 uses the
// value as it is, avoiding a division by zero. With auto-size on and word wrap off, changed() then
// replaces the width with the fitted one.
void TextField::setWidth(double v) {
    if (!std::isfinite(v)) return;
    const double s = std::abs(scaleX());
    boxWidth_ = std::max(0.0, s > 0 ? v / s : v);
    changed();
}

// Works like setWidth, but any auto-size mode replaces the height, with or without word wrap.
void TextField::setHeight(double v) {
    if (!std::isfinite(v)) return;
    const double s = std::abs(scaleY());
    boxHeight_ = std::max(0.0, s > 0 ? v / s : v);
    changed();
}

double TextField::textWidth() const {
    return layout().textWidth;
}

double TextField::textHeight() const {
    return layout().textHeight;
}

int32_t TextField::numLines() const {
    return static_cast<int32_t>(layout().lines.size());
}

// Gives null for an index outside the text or one that lies on no line. A line break gets a box of
// width 0.
std::shared_ptr<geom::Rectangle> TextField::getCharBoundaries(int32_t charIndex) const {
    if (charIndex < 0 || charIndex >= length()) return nullptr;
    const TextLayout& l = layout();
    const int32_t line = l.lineOf(charIndex);
    if (line < 0) return nullptr;
    const LaidLine& ln = l.lines[static_cast<size_t>(line)];
    const auto i = static_cast<size_t>(charIndex);
    const double w = text_[i] == u'\r' ? 0 : l.charWidth[i];
    return create<geom::Rectangle>(l.charX[i], ln.y, w, ln.height());
}

int32_t TextField::getCharIndexAtPoint(double x, double y) const {
    return layout().charAt(x, y);
}

int32_t TextField::getLineIndexOfChar(int32_t charIndex) const {
    if (charIndex < 0 || charIndex >= length()) return -1;
    return layout().lineOf(charIndex);
}

int32_t TextField::getLineOffset(int32_t lineIndex) const {
    if (lineIndex < 0 || lineIndex >= numLines()) throw errors::indexOutOfBounds();
    return layout().lines[static_cast<size_t>(lineIndex)].begin;
}

// Counts the closing "\r", which lies at l.end, just outside the line's range. The first line of
// "ab\rc" has length 3; a line ended by wrapping gets nothing extra.
int32_t TextField::getLineLength(int32_t lineIndex) const {
    if (lineIndex < 0 || lineIndex >= numLines()) throw errors::indexOutOfBounds();
    const LaidLine& l = layout().lines[static_cast<size_t>(lineIndex)];
    const bool withBreak = l.end < length() && text_[static_cast<size_t>(l.end)] == u'\r';
    return l.end - l.begin + (withBreak ? 1 : 0);
}

std::u16string TextField::getLineText(int32_t lineIndex) const {
    // Also does the range check, throwing for a bad index before the text is touched.
    const int32_t offset = getLineOffset(lineIndex);
    return text_.substr(static_cast<size_t>(offset), static_cast<size_t>(getLineLength(lineIndex)));
}

std::shared_ptr<TextLineMetrics> TextField::getLineMetrics(int32_t lineIndex) const {
    if (lineIndex < 0 || lineIndex >= numLines()) throw errors::indexOutOfBounds();
    const LaidLine& l = layout().lines[static_cast<size_t>(lineIndex)];
    // The height here includes the leading, unlike the one in getCharBoundaries.
    return create<TextLineMetrics>(l.x, l.width, l.height() + l.leading, l.ascent, l.descent, l.leading);
}

// Clamps instead of throwing and keeps the direction: (5, 2) puts the caret at 2, while the begin
// and end getters sort the pair to 2 and 5.
void TextField::setSelection(int32_t beginIndex, int32_t endIndex) {
    const int32_t n = length();
    selBegin_ = std::clamp(beginIndex, 0, n);
    selEnd_ = std::clamp(endIndex, 0, n);
    caret_ = selEnd_;
    redraw();
}

geom::Rect TextField::contentBounds(bool) const {
    return {0, 0, boxWidth_, boxHeight_};
}

// Tests the whole box, edges included, so a click beside the text still hits the field.
bool TextField::contentHits(double lx, double ly) const {
    return lx >= 0 && ly >= 0 && lx <= boxWidth_ && ly <= boxHeight_;
}

// The shared path for keys and pasting. Expects line breaks as "\r" only; they need a multiline
// field and must also pass the restrict pattern.
void TextField::typeText(const std::u16string& typed) {
    std::u16string accepted;
    for (char16_t c : typed)
        if ((c != u'\r' || multiline_) && allowed(c)) accepted += c;
    if (maxChars_ > 0) {
        // Selected characters are about to be replaced, so they count as free room: with a limit
        // of 10, length 9 and 3 selected, 4 may enter. Anything beyond that is cut off.
        const int32_t room = maxChars_ - (length() - (selectionEndIndex() - selectionBeginIndex()));
        accepted.resize(static_cast<size_t>(std::clamp(room, 0, static_cast<int32_t>(accepted.size()))));
    }
    if (accepted.empty()) return;
    // Holds the field alive through both dispatches, as a listener could drop the last other
    // reference.
    auto keep = sharedAs<TextField>();
    events::TextEvent input(events::TextEvent::TEXT_INPUT, true, true, accepted);
    if (!dispatchEvent(input)) return;
    // Read only after the event, since a listener may have changed the text or the selection.
    const int32_t b = selectionBeginIndex();
    replaceRange(b, selectionEndIndex(), accepted, defaultFormat_);
    moveCaret(b + static_cast<int32_t>(accepted.size()));
    events::Event change(events::Event::CHANGE, true);
    dispatchEvent(change);
}

// Breaks are converted before typeText, which would otherwise count "\r\n" as two characters
// against maxChars and not recognize "\n" as a line break.
void TextField::paste(const std::u16string& text) {
    if (!input_) return;
    // A pasted "\r\n" or "\n" is one line break, as typed Enter is.
    std::u16string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        lines += text[i] == u'\n' ? u'\r' : text[i];
    }
    typeText(lines);
}

void TextField::keyDownDefault(uint32_t keyCode, uint32_t charCode, bool, bool ctrl) {
    if (!input_) return;
    const int32_t n = length();
    const int32_t b = selectionBeginIndex(), e = selectionEndIndex();
    // Sends a change event but no text input event. An empty range, such as backspace at the
    // start, returns early and sends nothing.
    auto erase = [&](int32_t from, int32_t to) {
        if (from >= to) return;
        auto keep = sharedAs<TextField>();
        replaceRange(from, to, u"", defaultFormat_);
        moveCaret(from);
        events::Event change(events::Event::CHANGE, true);
        dispatchEvent(change);
    };
    switch (keyCode) {
        case 8:  // backspace
            if (b != e) erase(b, e);
            else erase(std::max(0, caret_ - 1), caret_);
            return;
        case 46:  // delete
            if (b != e) erase(b, e);
            else erase(caret_, std::min(n, caret_ + 1));
            return;
        case 37:
            // With a selection the caret goes to its near edge without stepping further: from 2 to
            // 5, left gives 2 and right gives 5.
            moveCaret(std::max(0, (b != e ? b : caret_) - (b != e ? 0 : 1)));
            return;
        case 39:
            moveCaret(std::min(n, (b != e ? e : caret_) + (b != e ? 0 : 1)));
            return;
        case 36:
            // Goes to the start of the whole text, not of the current line; code 35 likewise goes
            // to the very end.
            moveCaret(0);
            return;
        case 35:
            moveCaret(n);
            return;
        case 13:
            if (multiline_) typeText(u"\r");
            return;
        default:
            break;
    }
    // Leaves out key combinations with ctrl, control characters and codes that do not fit in one
    // char16_t.
    if (ctrl || charCode < 32 || charCode == 127 || charCode > 0xFFFF) return;
    typeText(std::u16string(1, static_cast<char16_t>(charCode)));
}

// Input fields take a click even when they are not selectable. Placing the caret also drops any
// selection.
void TextField::mouseDownDefault(double lx, double ly) {
    if (!selectable_ && !input_) return;
    moveCaret(layout().caretAt(lx, ly, length()));
}

namespace {
// Runs during static initialization, before the class is looked up by name. The -1, -1 arguments
// repeat the header's defaults, which a member function pointer does not carry, so the two must be
// kept the same.
const auto registration =
    Registration<TextField>(u"flash.text.TextField", u"flash.display.InteractiveObject")
        .accessor(u"text", &TextField::text, &TextField::setText)
        .accessor(u"htmlText", &TextField::htmlText, &TextField::setHtmlText)
        .getter(u"length", &TextField::length)
        .accessor(u"defaultTextFormat", &TextField::defaultTextFormat, &TextField::setDefaultTextFormat)
        .accessor(u"textColor", &TextField::textColor, &TextField::setTextColor)
        .accessor(u"autoSize", &TextField::autoSize, &TextField::setAutoSize)
        .accessor(u"wordWrap", &TextField::wordWrap, &TextField::setWordWrap)
        .accessor(u"multiline", &TextField::multiline, &TextField::setMultiline)
        .accessor(u"type", &TextField::type, &TextField::setType)
        .accessor(u"selectable", &TextField::selectable, &TextField::setSelectable)
        .accessor(u"mouseWheelEnabled", &TextField::mouseWheelEnabled, &TextField::setMouseWheelEnabled)
        .accessor(u"restrict", &TextField::restrict, &TextField::setRestrict)
        .accessor(u"maxChars", &TextField::maxChars, &TextField::setMaxChars)
        .accessor(u"background", &TextField::background, &TextField::setBackground)
        .accessor(u"backgroundColor", &TextField::backgroundColor, &TextField::setBackgroundColor)
        .accessor(u"border", &TextField::border, &TextField::setBorder)
        .accessor(u"borderColor", &TextField::borderColor, &TextField::setBorderColor)
        .accessor(u"embedFonts", &TextField::embedFonts, &TextField::setEmbedFonts)
        .getter(u"textWidth", &TextField::textWidth)
        .getter(u"textHeight", &TextField::textHeight)
        .getter(u"numLines", &TextField::numLines)
        .getter(u"caretIndex", &TextField::caretIndex)
        .getter(u"selectionBeginIndex", &TextField::selectionBeginIndex)
        .getter(u"selectionEndIndex", &TextField::selectionEndIndex)
        .method(u"appendText", &TextField::appendText)
        .method(u"replaceText", &TextField::replaceText)
        .method(u"replaceSelectedText", &TextField::replaceSelectedText)
        .method(u"setTextFormat", &TextField::setTextFormat, -1, -1)
        .method(u"getTextFormat", &TextField::getTextFormat, -1, -1)
        .method(u"getCharBoundaries", &TextField::getCharBoundaries)
        .method(u"getCharIndexAtPoint", &TextField::getCharIndexAtPoint)
        .method(u"getLineIndexOfChar", &TextField::getLineIndexOfChar)
        .method(u"getLineOffset", &TextField::getLineOffset)
        .method(u"getLineLength", &TextField::getLineLength)
        .method(u"getLineText", &TextField::getLineText)
        .method(u"getLineMetrics", &TextField::getLineMetrics)
        .method(u"setSelection", &TextField::setSelection);
}  // namespace

}  // namespace flash::text
