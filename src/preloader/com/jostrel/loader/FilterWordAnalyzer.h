// The parser of the word-filter file: the characters forbidden in names, the name words and the chat words.
#pragma once
#include <memory>

#include "com/jostrel/loader/DataAnalyzer.h"
#include "flash/core/Array.h"

namespace com::jostrel::loader {

class FilterWordAnalyzer : public DataAnalyzer {
public:
    explicit FilterWordAnalyzer(std::shared_ptr<flash::Function> onCompleteCall = nullptr);

    // Lower-cased, line 1 the forbidden characters, line 2 the name words, line 3 the chat words,
    // both split at "|" with empty entries kept; missing lines count as empty.
    void analyze(const flash::Value& data) override;

    flash::Value unableChar = flash::null;  // a text once analyze has run
    std::shared_ptr<flash::Array> nickNames = std::make_shared<flash::Array>();
    std::shared_ptr<flash::Array> words = std::make_shared<flash::Array>();
};

}  // namespace com::jostrel::loader
