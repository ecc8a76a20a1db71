#include "com/jostrel/loader/LanguageAnalyzer.h"

#include <string>
#include <string_view>

#include "com/jostrel/utils/StringUtils.h"
#include "flash/core/Registration.h"
#include "flash/core/String.h"

namespace com::jostrel::loader {

namespace {

// The escape (a backslash and a letter) at `at` becomes the one unit it stands for.
void unescape(std::u16string& line, size_t at, char16_t unit) {
    line[at] = unit;
    line.erase(at + 1, 1);
}

}  // namespace

LanguageAnalyzer::LanguageAnalyzer(std::shared_ptr<flash::Function> onCompleteCall)
    : DataAnalyzer(std::move(onCompleteCall)) {}

void LanguageAnalyzer::analyze(const flash::Value& data) {
    const std::u16string text = flash::fromValue<std::u16string>(data);
    // Lines end at line feeds only: a carriage return stays in its line, and trimming takes it off.
    for (std::u16string& line : flash::String::split(text, u"\n")) {
        if (!line.empty() && line[0] == u'#') continue;
        // The escapes act on the whole line, key included: the first "\r" only, every "\n".
        if (const size_t cr = line.find(u"\\r"); cr != std::u16string::npos) unescape(line, cr, u'\r');
        for (size_t lf = line.find(u"\\n"); lf != std::u16string::npos; lf = line.find(u"\\n", lf + 1))
            unescape(line, lf, u'\n');
        const size_t colon = line.find(u':');
        if (colon == std::u16string::npos) continue;
        std::u16string_view value = std::u16string_view(line).substr(colon + 1);
        value = value.substr(0, value.find(u"##"));
        languages->set(flash::Value(std::u16string_view(line).substr(0, colon)),
                       flash::Value(utils::StringUtils::trimRight(value)));
    }
    onAnalyzeComplete();
}

namespace {
const auto registration =
    flash::Registration<LanguageAnalyzer>(u"com.jostrel.loader.LanguageAnalyzer", u"com.jostrel.loader.DataAnalyzer",
                                          "preloader")
        .constructor<std::shared_ptr<flash::Function>>(nullptr)
        .field(u"languages", &LanguageAnalyzer::languages);
}

}  // namespace com::jostrel::loader
