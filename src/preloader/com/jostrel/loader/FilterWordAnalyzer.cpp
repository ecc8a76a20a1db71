/*
 * Cuts the word-filter text into up to three lines and the last two of them into lists, then
 * reports completion through the base class; the report comes last, so its receiver finds all
 * three fields filled.
 */
#include "com/jostrel/loader/FilterWordAnalyzer.h"

#include <string>
#include <vector>

#include "flash/core/CaseMapping.h"
#include "flash/core/Registration.h"
#include "flash/core/String.h"

namespace com::jostrel::loader {

FilterWordAnalyzer::FilterWordAnalyzer(std::shared_ptr<flash::Function> onCompleteCall)
    : DataAnalyzer(std::move(onCompleteCall)) {}

void FilterWordAnalyzer::analyze(const flash::Value& data) {
    // "A*\nBob||Al\nBad" gives unableChar "a*", nickNames "bob", "", "al" and words "bad".
    const std::vector<std::u16string> lines =
        flash::String::split(flash::toLowerCase(flash::fromValue<std::u16string>(data)), u"\n", 3);
    // Splitting yields at least one part even for an empty text, so only the second and third
    // lines need a size check.
    unableChar = flash::Value(lines[0]);
    // Entries as they stand between the "|", empty ones too.
    nickNames = lines.size() > 1 ? flash::Array::ofTexts(flash::String::split(lines[1], u"|")) : std::make_shared<flash::Array>();
    words = lines.size() > 2 ? flash::Array::ofTexts(flash::String::split(lines[2], u"|")) : std::make_shared<flash::Array>();
    onAnalyzeComplete();
}

namespace {
const auto registration = flash::Registration<FilterWordAnalyzer>(u"com.jostrel.loader.FilterWordAnalyzer",
                                                                  u"com.jostrel.loader.DataAnalyzer", "preloader")
                              .constructor<std::shared_ptr<flash::Function>>(nullptr)
                              .field(u"unableChar", &FilterWordAnalyzer::unableChar)
                              .field(u"nickNames", &FilterWordAnalyzer::nickNames)
                              .field(u"words", &FilterWordAnalyzer::words);
}

}  // namespace com::jostrel::loader
