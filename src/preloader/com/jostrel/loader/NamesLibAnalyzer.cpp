/*
 * Splits the names text into three comma-separated lists by line position, then signals completion
 * through the base class. The lists start with one empty entry each, so they can be read before
 * any text has been parsed.
 */
#include "com/jostrel/loader/NamesLibAnalyzer.h"

#include <string>
#include <vector>

#include "flash/core/CaseMapping.h"
#include "flash/core/Registration.h"
#include "flash/core/String.h"

namespace com::jostrel::loader {

NamesLibAnalyzer::NamesLibAnalyzer(std::shared_ptr<flash::Function> onCompleteCall)
    : DataAnalyzer(std::move(onCompleteCall)) {}

std::shared_ptr<flash::Array> NamesLibAnalyzer::oneEmptyEntry() {
    return flash::Array::of({flash::Value(u"")});
}

void NamesLibAnalyzer::analyze(const flash::Value& data) {
    const std::u16string text = flash::toLowerCase(flash::fromValue<std::u16string>(data));
    // The order here is the order of the lines in the text. "#x", "Li,Wu", "Ann", "Bob" on four
    // lines give familyName "li" and "wu", givenNameG "ann" and givenNameB "bob".
    std::shared_ptr<flash::Array>* const lists[] = {&familyName, &givenNameG, &givenNameB};
    size_t filled = 0;
    for (const std::u16string& line : flash::String::split(text, u"\n")) {
        if (filled == std::size(lists)) break;
        // Only comment lines are passed over; a blank line still uses up one of the three places.
        if (!line.empty() && line[0] == u'#') continue;
        *lists[filled++] = flash::Array::ofTexts(flash::String::split(line, u","));
    }
    // Comes last so that whoever is told of the completion finds the lists filled.
    onAnalyzeComplete();
}

namespace {
const auto registration = flash::Registration<NamesLibAnalyzer>(u"com.jostrel.loader.NamesLibAnalyzer",
                                                                u"com.jostrel.loader.DataAnalyzer", "preloader")
                              .constructor<std::shared_ptr<flash::Function>>(nullptr)
                              .field(u"familyName", &NamesLibAnalyzer::familyName)
                              .field(u"givenNameG", &NamesLibAnalyzer::givenNameG)
                              .field(u"givenNameB", &NamesLibAnalyzer::givenNameB);
}

}  // namespace com::jostrel::loader
