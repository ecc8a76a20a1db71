// Reads the list of file sizes that the module header check compares a module's length with:
// every "Item" element's "name" and "size", into one table for the run.
#pragma once
#include <memory>

#include "com/jostrel/loader/DataAnalyzer.h"
#include "flash/utils/Dictionary.h"

namespace com::jostrel::loader {

class UiConfigAnalyzer : public DataAnalyzer {
public:
    explicit UiConfigAnalyzer(std::shared_ptr<flash::Function> onCompleteCall = nullptr);

    // File name to size in bytes; none before the first analyze.
    static std::shared_ptr<flash::utils::Dictionary> data();

    // Text that is no XML fails here and leaves the table as it was; otherwise a new table
    // replaces it, and the parser completes.
    void analyze(const flash::Value& data) override;
};

}  // namespace com::jostrel::loader
