// The parser of the language file: one "key:text" entry per line, into a key-to-text table.
#pragma once
#include <memory>

#include "com/jostrel/loader/DataAnalyzer.h"
#include "flash/utils/Dictionary.h"

namespace com::jostrel::loader {

class LanguageAnalyzer : public DataAnalyzer {
public:
    explicit LanguageAnalyzer(std::shared_ptr<flash::Function> onCompleteCall = nullptr);

    // Every line at once, then the completion report; no text at all reads as an empty file.
    void analyze(const flash::Value& data) override;

    // Key (compared exactly) to text; LanguageMgr uses this very table once set up.
    std::shared_ptr<flash::utils::Dictionary> languages = std::make_shared<flash::utils::Dictionary>();
};

}  // namespace com::jostrel::loader
