// The complete format of one character of a text field (TextFormat with every field resolved).
#pragma once
#include <cstdint>
#include <string>

namespace flash::text {

struct CharFormat {
    std::u16string font = u"Times New Roman";
    double size = 12;
    uint32_t color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::u16string url;
    std::u16string target;
    // Paragraph settings: the first character of a paragraph decides them.
    std::u16string align = u"left";
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    double blockIndent = 0;
    double leading = 0;
    double letterSpacing = 0;
    bool kerning = false;
    bool bullet = false;

    bool operator==(const CharFormat&) const = default;
};

}  // namespace flash::text
