// Character and paragraph settings of text; every field may be unset (null), and only set fields
// apply when the format is applied.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "flash/core/Value.h"
#include "flash/core/Object.h"
#include "flash/text/CharFormat.h"

namespace flash::text {

class TextFormat : public Object {
public:
    TextFormat() = default;
    // The runtime's constructor; each argument may be null.
    TextFormat(const Value& font, const Value& size = Value(null), const Value& color = Value(null),
               const Value& bold = Value(null), const Value& italic = Value(null), const Value& underline = Value(null),
               const Value& url = Value(null), const Value& target = Value(null), const Value& align = Value(null),
               const Value& leftMargin = Value(null), const Value& rightMargin = Value(null),
               const Value& indent = Value(null), const Value& leading = Value(null));

    std::optional<std::u16string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::u16string> url;
    std::optional<std::u16string> target;
    std::optional<std::u16string> align;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> blockIndent;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;
    std::optional<bool> bullet;

    // Copies the set fields over a resolved format.
    void applyTo(CharFormat& f) const;
    static std::shared_ptr<TextFormat> of(const CharFormat& f);
    // Keeps only the fields on which this format and f agree (a format over a range of text).
    void intersect(const CharFormat& f);
};

}  // namespace flash::text
