// The parser of the names library: the family names and the given names of either sex.
#pragma once
#include <memory>

#include "com/jostrel/loader/DataAnalyzer.h"
#include "flash/core/Array.h"

namespace com::jostrel::loader {

class NamesLibAnalyzer : public DataAnalyzer {
public:
    explicit NamesLibAnalyzer(std::shared_ptr<flash::Function> onCompleteCall = nullptr);

    // Lower-cased; lines that begin with "#" dropped; the first three lines left, split at ",",
    // are the three lists, entries as they stand. A list without its line keeps its empty entry.
    void analyze(const flash::Value& data) override;

    std::shared_ptr<flash::Array> familyName = oneEmptyEntry();
    std::shared_ptr<flash::Array> givenNameG = oneEmptyEntry();  // sex 0
    std::shared_ptr<flash::Array> givenNameB = oneEmptyEntry();  // every other sex

    // A list that holds one empty entry, as the lists are before any names arrive.
    static std::shared_ptr<flash::Array> oneEmptyEntry();
};

}  // namespace com::jostrel::loader
