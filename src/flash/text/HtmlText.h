// The runtime's HTML subset of text fields: <p align>, <br>, <b>, <i>, <u>, <font face size color
// letterSpacing kerning>, <a href target>, <textformat ...>, <li>, entities; and back to HTML.
#pragma once
#include <string>
#include <vector>

#include "flash/text/CharFormat.h"

namespace flash::text {

struct StyledText {
    std::u16string text;             // paragraphs separated by "\r"
    std::vector<CharFormat> formats;  // one per character
};

class HtmlText {
public:
    // Never fails: unknown tags are skipped, broken markup is read as far as it makes sense.
    static StyledText parse(std::u16string_view html, const CharFormat& base);
    static std::u16string serialize(const std::u16string& text, const std::vector<const CharFormat*>& formats);
};

}  // namespace flash::text
