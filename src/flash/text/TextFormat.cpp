/*
 * Moves text settings between script values, the optional fields of a format and the resolved
 * CharFormat that layout reads. The constructor and the registered setters both convert through
 * optionalOf, and the getters through valueOf, so null and "unset" are the same state on each
 * route. A format for a range of text is made by calling of() on one CharFormat and then
 * intersect() with the others, while applyTo() works the other way and lays the set fields over an
 * existing CharFormat. The script-visible class is registered by a static initializer at the end.
 */
#include "flash/text/TextFormat.h"

#include <cmath>

#include "flash/core/Registration.h"

namespace flash::text {
namespace {

// T picks the conversion at compile time. A type other than string, bool or uint32_t falls through
// to toNumber, so a number field can hold NaN until applyTo filters it out.
template <class T>
std::optional<T> optionalOf(const Value& v) {
    // Tested before any conversion, so null leaves the field unset instead of being turned into a
    // value by T's rule.
    if (v.isNullish()) return std::nullopt;
    if constexpr (std::is_same_v<T, std::u16string>) return v.toString();
    else if constexpr (std::is_same_v<T, bool>) return v.toBoolean();
    else if constexpr (std::is_same_v<T, uint32_t>) return v.toUint32();
    else return v.toNumber();
}

template <class T>
Value valueOf(const std::optional<T>& o) {
    // Unset reads back as null, which lets a script tell an unset bold from one set to false.
    if (!o) return Value(null);
    return Value(*o);
}

// A nullable field registered by name: null reads as unset and unsets.
template <class T>
void optionalField(Registration<TextFormat>& r, std::u16string name, std::optional<T> TextFormat::*member,
                   bool isString) {
    PropertyInfo p;
    p.name = std::move(name);
    // Nullable numbers and flags are typed Object, as the runtime declares them.
    p.typeName = isString ? +[] { return std::u16string(u"String"); } : +[] { return std::u16string(u"Object"); };
    p.kind = PropertyInfo::Kind::Accessor;
    // The closures capture only the member pointer and get the object on each call, so one
    // PropertyInfo serves every instance. The cast is unchecked and needs o to be a TextFormat.
    p.get = [member](Object& o) { return valueOf(static_cast<TextFormat&>(o).*member); };
    p.set = [member](Object& o, const Value& v) { static_cast<TextFormat&>(o).*member = optionalOf<T>(v); };
    r.info()->addProperty(std::move(p));
}

}  // namespace

// Inside each initializer's parentheses the name means the parameter, not the field it shadows.
// The fields without a parameter, blockIndent, letterSpacing, kerning and bullet, start unset.
TextFormat::TextFormat(const Value& font, const Value& size, const Value& color, const Value& bold,
                       const Value& italic, const Value& underline, const Value& url, const Value& target,
                       const Value& align, const Value& leftMargin, const Value& rightMargin, const Value& indent,
                       const Value& leading)
    : font(optionalOf<std::u16string>(font)), size(optionalOf<double>(size)), color(optionalOf<uint32_t>(color)),
      bold(optionalOf<bool>(bold)), italic(optionalOf<bool>(italic)), underline(optionalOf<bool>(underline)),
      url(optionalOf<std::u16string>(url)), target(optionalOf<std::u16string>(target)),
      align(optionalOf<std::u16string>(align)), leftMargin(optionalOf<double>(leftMargin)),
      rightMargin(optionalOf<double>(rightMargin)), indent(optionalOf<double>(indent)),
      leading(optionalOf<double>(leading)) {}

// Unset fields leave f as it was, and so do numbers that are NaN or infinite, which would
// otherwise spread through the sums of the layout.
void TextFormat::applyTo(CharFormat& f) const {
    if (font) f.font = *font;
    // A negative size becomes 0, while the margins and indents below may stay negative.
    if (size && std::isfinite(*size)) f.size = std::max(0.0, *size);
    // Keeps the low 24 bits: 0xFF336699 is applied as 0x336699, though the field itself still
    // holds the full number.
    if (color) f.color = *color & 0xFFFFFF;
    if (bold) f.bold = *bold;
    if (italic) f.italic = *italic;
    if (underline) f.underline = *underline;
    if (url) f.url = *url;
    if (target) f.target = *target;
    if (align) f.align = *align;
    if (leftMargin && std::isfinite(*leftMargin)) f.leftMargin = *leftMargin;
    if (rightMargin && std::isfinite(*rightMargin)) f.rightMargin = *rightMargin;
    if (indent && std::isfinite(*indent)) f.indent = *indent;
    if (blockIndent && std::isfinite(*blockIndent)) f.blockIndent = *blockIndent;
    if (leading && std::isfinite(*leading)) f.leading = *leading;
    if (letterSpacing && std::isfinite(*letterSpacing)) f.letterSpacing = *letterSpacing;
    if (kerning) f.kerning = *kerning;
    if (bullet) f.bullet = *bullet;
}

std::shared_ptr<TextFormat> TextFormat::of(const CharFormat& f) {
    auto t = create<TextFormat>();
    t->font = f.font, t->size = f.size, t->color = f.color, t->bold = f.bold, t->italic = f.italic;
    t->underline = f.underline, t->url = f.url, t->target = f.target, t->align = f.align;
    t->leftMargin = f.leftMargin, t->rightMargin = f.rightMargin, t->indent = f.indent;
    t->blockIndent = f.blockIndent, t->leading = f.leading, t->letterSpacing = f.letterSpacing;
    t->kerning = f.kerning, t->bullet = f.bullet;
    return t;
}

// Fields only ever go from set to unset here, so the order of the formats does not matter.
// Starting from size 12, a format with 14 unsets the size, and a later one with 12 does not bring
// it back.
void TextFormat::intersect(const CharFormat& f) {
    auto keep = [](auto& field, const auto& value) {
        if (field && *field != value) field.reset();
    };
    keep(font, f.font), keep(size, f.size), keep(color, f.color), keep(bold, f.bold), keep(italic, f.italic);
    keep(underline, f.underline), keep(url, f.url), keep(target, f.target), keep(align, f.align);
    keep(leftMargin, f.leftMargin), keep(rightMargin, f.rightMargin), keep(indent, f.indent);
    keep(blockIndent, f.blockIndent), keep(leading, f.leading), keep(letterSpacing, f.letterSpacing);
    keep(kerning, f.kerning), keep(bullet, f.bullet);
}

namespace {
const auto registration = [] {
    auto r = Registration<TextFormat>(u"flash.text.TextFormat", u"Object");
    // The type list and the defaults must both match the constructor's 13 parameters in number; a
    // new parameter means extending both.
    r.constructor<Value, Value, Value, Value, Value, Value, Value, Value, Value, Value, Value, Value, Value>(
        Value(null), Value(null), Value(null), Value(null), Value(null), Value(null), Value(null), Value(null),
        Value(null), Value(null), Value(null), Value(null), Value(null));
    // The last argument only chooses the reported type name, String or Object; the conversion
    // follows from the member's own type.
    optionalField(r, u"font", &TextFormat::font, true);
    optionalField(r, u"size", &TextFormat::size, false);
    optionalField(r, u"color", &TextFormat::color, false);
    optionalField(r, u"bold", &TextFormat::bold, false);
    optionalField(r, u"italic", &TextFormat::italic, false);
    optionalField(r, u"underline", &TextFormat::underline, false);
    optionalField(r, u"url", &TextFormat::url, true);
    optionalField(r, u"target", &TextFormat::target, true);
    optionalField(r, u"align", &TextFormat::align, true);
    optionalField(r, u"leftMargin", &TextFormat::leftMargin, false);
    optionalField(r, u"rightMargin", &TextFormat::rightMargin, false);
    optionalField(r, u"indent", &TextFormat::indent, false);
    optionalField(r, u"blockIndent", &TextFormat::blockIndent, false);
    optionalField(r, u"leading", &TextFormat::leading, false);
    optionalField(r, u"letterSpacing", &TextFormat::letterSpacing, false);
    optionalField(r, u"kerning", &TextFormat::kerning, false);
    optionalField(r, u"bullet", &TextFormat::bullet, false);
    return r;
}();
}  // namespace

}  // namespace flash::text
