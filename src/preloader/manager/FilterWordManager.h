// The word filter: masks the bracketed channel names, the chat, agent and name words in a text,
// and answers the name tests of character creation.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flash/core/Object.h"

namespace com::jostrel::loader {
class FilterWordAnalyzer;
}
namespace flash {
class Array;
}

namespace manager {

class FilterWordManager final : public flash::Object {
public:
    // The 52 units that masks are cut from.
    inline static const std::u16string REPLACEWORD = u"~!@#$@#$%~!@#$@#%^&@~!@#$@##$%*~!@#$$@#%^&@~!@#$@#@#";
    // The language keys of the channel names, read once at the filter's first use.
    static const std::vector<std::u16string> CHANNEL_KEYS;

    // The normalisation switch: off, a text is trimmed; on, every blank in it is dropped as well.
    static bool filterTrim();
    static void setFilterTrim(bool value);
    static bool hasSetup();
    // Takes the analyzer's lists (cleared of empty entries in place) and forbidden characters.
    static void setup(const std::shared_ptr<com::jostrel::loader::FilterWordAnalyzer>& analyzer);

    // True when a unit of s, as it stands, is a forbidden character.
    static bool containUnableChar(std::u16string_view s);
    static bool containSpecificChar(std::u16string_view checkStr, std::u16string_view specificStr);
    // level "chat": a chat or agent word in the normalised lower-case text; "name": a name word;
    // any other level: false.
    static bool isGotForbiddenWords(std::u16string_view str, std::u16string_view level = u"chat");
    // s with every listed word masked, or s itself when nothing was masked. The ignore keys spare
    // the name words that hold one, and only when nothing else was masked.
    static std::u16string filterWrod(std::u16string_view s, const std::vector<std::u16string>* ignoreKeyList = nullptr);
    static bool IsNullorEmpty(std::u16string_view str);
};

}  // namespace manager
