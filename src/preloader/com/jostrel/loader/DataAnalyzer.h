// The base of the framework's text-file parsers: analyze fills the results, then reports completion.
#pragma once
#include <memory>

#include "flash/core/Function.h"
#include "flash/core/Object.h"
#include "flash/core/Value.h"

namespace com::jostrel::loader {

class DataAnalyzer : public flash::Object {
public:
    // The completion callback takes the parser itself; it may be none.
    explicit DataAnalyzer(std::shared_ptr<flash::Function> onCompleteCall = nullptr);

    // Reads the downloaded data; the base does nothing. A parser fills its results and ends
    // with onAnalyzeComplete.
    virtual void analyze(const flash::Value& data);

    flash::Value message = flash::null;  // a text; none at first, and no parser here sets it
    std::shared_ptr<flash::Function> analyzeCompleteCall;
    std::shared_ptr<flash::Function> analyzeErrorCall;

protected:
    // The completion callback with the parser, then analyzeCompleteCall.
    virtual void onAnalyzeComplete();
    virtual void onAnalyzeError();

    std::shared_ptr<flash::Function> _onCompleteCall;

    friend struct DataAnalyzerMembers;
};

}  // namespace com::jostrel::loader
